#pragma once

// The description of each kind of record (see record_description.h).

#include "scene/record_description.h"

#include <span>

// A format argument of a texture or a model block: the document shows the
// record as the element of its accessor, an item of a FormatArguments list.
inline constexpr FieldRow<FormatArgumentField> kFormatArgumentDescription[] = {
    {FormatArgumentField::FormatArgumentAccessor, ValueKind::Accessor, shared_names::kFormatArgumentAccessor},
    {FormatArgumentField::Reserved, ValueKind::Reserved},
};

// A texture of a texture block: its name format, a string ("(null)" in any
// case stands for none, offset 0), and its format arguments.
inline constexpr FieldRow<TextureField> kTextureDescription[] = {
    {TextureField::NameFormatOffset, ValueKind::Offset, shared_names::kNameFormat},
    {.field = TextureField::FormatArgumentsOffset,
     .kind = ValueKind::List,
     .name = shared_names::kFormatArguments,
     .shown = Shown::WhenSet,
     .items = {.name = shared_names::kFormatArgumentAccessor}},
    {.field = TextureField::FormatArgumentCount,
     .kind = ValueKind::Count,
     .counted = TextureField::FormatArgumentsOffset},
    {TextureField::Reserved, ValueKind::Reserved},
};

// An unknown entry of a CL0405 file: the document shows the record as the
// element of its accessor, an item of the UnknownEntriesCL0405 list. Its
// layout has no reserved word.
inline constexpr FieldRow<UnknownEntryField> kUnknownEntryDescription[] = {
    {UnknownEntryField::UnknownAccessor, ValueKind::Accessor, shared_names::kUnknownAccessor},
    {UnknownEntryField::Reserved, ValueKind::Reserved},
};

// A layer option of a model block.
inline constexpr FieldRow<LayerOptionField> kLayerOptionDescription[] = {
    {LayerOptionField::LayerNameRef, ValueKind::NameReference, shared_names::kLayerName, inEveryLayout,
     SharedNames::Layers},
    {LayerOptionField::LayerStateAccessor, ValueKind::Accessor, "LayerStateAccessor"},
    {LayerOptionField::Reserved, ValueKind::Reserved},
};

// A variable of a model block.
inline constexpr FieldRow<VariableField> kVariableDescription[] = {
    {VariableField::VariableNameRef, ValueKind::NameReference, shared_names::kName, inEveryLayout,
     SharedNames::Variables},
    {VariableField::ValueAccessor, ValueKind::Accessor, shared_names::kValueAccessor},
    {VariableField::Reserved, ValueKind::Reserved},
};

// A texture assignment of a texture block.
inline constexpr FieldRow<AssignmentField> kTextureAssignmentDescription[] = {
    {AssignmentField::TargetTag, ValueKind::Tag, "TargetTag"},
    {AssignmentField::SourceTagAccessor, ValueKind::Accessor, "SourceTagAccessor"},
    {AssignmentField::Reserved, ValueKind::Reserved},
};

// A texture block: its name, a string, its textures and its texture
// assignments.
inline constexpr FieldRow<TexBlockField> kTexBlockDescription[] = {
    {TexBlockField::NameOffset, ValueKind::Offset, shared_names::kName},
    {.field = TexBlockField::TexturesOffset,
     .kind = ValueKind::List,
     .name = "Textures",
     .shown = Shown::WhenSet,
     .items = {"Texture", kDescriptionNames<kTextureDescription>}},
    {.field = TexBlockField::TextureCount, .kind = ValueKind::Count, .counted = TexBlockField::TexturesOffset},
    {.field = TexBlockField::AssignmentsOffset,
     .kind = ValueKind::List,
     .name = "TextureAssignments",
     .shown = Shown::WhenSet,
     .items = {"TextureAssignment", kDescriptionNames<kTextureAssignmentDescription>}},
    {.field = TexBlockField::AssignmentCount, .kind = ValueKind::Count, .counted = TexBlockField::AssignmentsOffset},
    {TexBlockField::Reserved, ValueKind::Reserved},
};

// The light configuration of a FIFA2003 model block.
inline constexpr FieldRow<LightConfigField> kLightConfigDescription[] = {
    {LightConfigField::Set1Accessor, ValueKind::Accessor, "Set1Accessor"},
    {LightConfigField::Set2Accessor, ValueKind::Accessor, "Set2Accessor"},
    {LightConfigField::InterpolateAccessor, ValueKind::Accessor, "InterpolateAccessor"},
    {LightConfigField::Reserved, ValueKind::Reserved},
};

// A model block: its name format, a string ("(null)" in any case stands for
// none, offset 0), its render slot, order and level of detail, its format
// arguments, its accessors (the morph accessors from FIFA2005 on), its
// layer options, its variables and, in FIFA2003, its light configuration.
inline constexpr FieldRow<ModelBlockField> kModelBlockDescription[] = {
    {ModelBlockField::NameFormatOffset, ValueKind::Offset, shared_names::kNameFormat},
    {ModelBlockField::RenderSlot, ValueKind::Signed, shared_names::kRenderSlot},
    {ModelBlockField::Order, ValueKind::Signed, "Order"},
    {ModelBlockField::LevelOfDetail, ValueKind::Signed, "LevelOfDetail"},
    {.field = ModelBlockField::FormatArgumentsOffset,
     .kind = ValueKind::List,
     .name = shared_names::kFormatArguments,
     .shown = Shown::WhenSet,
     .items = {.name = shared_names::kFormatArgumentAccessor}},
    {.field = ModelBlockField::FormatArgumentCount,
     .kind = ValueKind::Count,
     .counted = ModelBlockField::FormatArgumentsOffset},
    {.field = ModelBlockField::NearClipAccessor, .kind = ValueKind::Accessor, .name = "NearClipAccessor",
     .shown = Shown::WhenSet},
    {.field = ModelBlockField::FarClipAccessor, .kind = ValueKind::Accessor, .name = "FarClipAccessor",
     .shown = Shown::WhenSet},
    {.field = ModelBlockField::MorphWeightsAccessor, .kind = ValueKind::Accessor, .name = "MorphWeightsAccessor",
     .heldIn = hasMorphAccessors, .shown = Shown::WhenSet},
    {.field = ModelBlockField::MorphWeightsCountAccessor, .kind = ValueKind::Accessor,
     .name = "MorphWeightsCountAccessor", .heldIn = hasMorphAccessors, .shown = Shown::WhenSet},
    {.field = ModelBlockField::ModelTransformAccessor, .kind = ValueKind::Accessor, .name = "ModelTransformAccessor",
     .shown = Shown::WhenSet},
    {.field = ModelBlockField::ModelDrawStatusAccessor, .kind = ValueKind::Accessor,
     .name = "ModelDrawStatusAccessor", .shown = Shown::WhenSet},
    {.field = ModelBlockField::ModelColorAccessor, .kind = ValueKind::Accessor, .name = "ModelColorAccessor",
     .shown = Shown::WhenSet},
    {.field = ModelBlockField::LayerOptionsOffset,
     .kind = ValueKind::List,
     .name = "LayerOptions",
     .shown = Shown::WhenSet,
     .items = {"LayerOption", kDescriptionNames<kLayerOptionDescription>}},
    {.field = ModelBlockField::LayerOptionCount,
     .kind = ValueKind::Count,
     .counted = ModelBlockField::LayerOptionsOffset},
    {.field = ModelBlockField::VariablesOffset,
     .kind = ValueKind::List,
     .name = "Variables",
     .shown = Shown::WhenSet,
     .items = {"Variable", kDescriptionNames<kVariableDescription>}},
    {.field = ModelBlockField::VariableCount, .kind = ValueKind::Count, .counted = ModelBlockField::VariablesOffset},
    {.field = ModelBlockField::LightConfigOffset,
     .kind = ValueKind::Record,
     .name = "LightConfig",
     .heldIn = hasLightConfig,
     .shown = Shown::WhenSet,
     .items = {.names = kDescriptionNames<kLightConfigDescription>}},
    {ModelBlockField::Reserved, ValueKind::Reserved},
};

// A scene entry: its name and, from FIFA2005 on, its pool name, strings of
// their own (the pool name shown by the record's size, even when empty);
// its object id and render slot; its bounding sphere, whose center is a
// point over three float words and whose radius a float word, both shown
// only when HasBounds, which the document does not show, is not 0; its
// accessors, shown when they name one, in an order that is not the
// record's; its texture blocks and its model blocks; and its end marker.
inline constexpr FieldRow<EntryField> kSceneEntryDescription[] = {
    {EntryField::NameOffset, ValueKind::Offset, shared_names::kName},
    {EntryField::PoolNameOffset, ValueKind::Offset, "PoolName", hasPoolName},
    {EntryField::ObjectId, ValueKind::Signed, "ObjectId"},
    {EntryField::HasBounds, ValueKind::Word},
    {.field = EntryField::BoundingCenterX,
     .kind = ValueKind::Point,
     .name = "BoundingCenter",
     .shown = Shown::WhenSet,
     .setBy = EntryField::HasBounds},
    {.field = EntryField::BoundingCenterY, .kind = ValueKind::Float, .setBy = EntryField::HasBounds},
    {.field = EntryField::BoundingCenterZ, .kind = ValueKind::Float, .setBy = EntryField::HasBounds},
    {.field = EntryField::BoundingRadius,
     .kind = ValueKind::Float,
     .name = "BoundingRadius",
     .shown = Shown::WhenSet,
     .setBy = EntryField::HasBounds},
    {EntryField::RenderSlot, ValueKind::Signed, shared_names::kRenderSlot},
    {.field = EntryField::DrawStatusAccessor, .kind = ValueKind::Accessor, .name = "DrawStatusAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::TransformAccessor, .kind = ValueKind::Accessor, .name = "TransformAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::ObjectDataAccessor, .kind = ValueKind::Accessor, .name = "ObjectDataAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::InitAccessor, .kind = ValueKind::Accessor, .name = "InitAccessor", .shown = Shown::WhenSet},
    {.field = EntryField::PreRenderAccessor, .kind = ValueKind::Accessor, .name = "PreRenderAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::PurgeAccessor, .kind = ValueKind::Accessor, .name = "PurgeAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::ObjectIdAccessor, .kind = ValueKind::Accessor, .name = "ObjectIdAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::PoseAccessor, .kind = ValueKind::Accessor, .name = "PoseAccessor", .shown = Shown::WhenSet},
    {.field = EntryField::KValueAccessor, .kind = ValueKind::Accessor, .name = "KValueAccessor",
     .shown = Shown::WhenSet},
    {.field = EntryField::TexBlocksOffset,
     .kind = ValueKind::List,
     .name = "TexBlocks",
     .shown = Shown::WhenSet,
     .items = {"TexBlock", kDescriptionNames<kTexBlockDescription>}},
    {.field = EntryField::TexBlockCount, .kind = ValueKind::Count, .counted = EntryField::TexBlocksOffset},
    {.field = EntryField::ModelBlocksOffset,
     .kind = ValueKind::List,
     .name = "ModelBlocks",
     .shown = Shown::WhenSet,
     .items = {"ModelBlock", kDescriptionNames<kModelBlockDescription>}},
    {.field = EntryField::ModelBlockCount, .kind = ValueKind::Count, .counted = EntryField::ModelBlocksOffset},
    {.field = EntryField::EntryEndMarker, .kind = ValueKind::Marker, .marker = kEntryEndMarker},
    {EntryField::Reserved, ValueKind::Reserved},
};

// A debug entry: the names of a variable and of its layer and the
// variable's type, each a string of its own, the accessor of its value and
// the end marker.
inline constexpr FieldRow<DebugEntryField> kDebugEntryDescription[] = {
    {DebugEntryField::VarNameOffset, ValueKind::Offset, "VarName"},
    {DebugEntryField::LayerNameOffset, ValueKind::Offset, shared_names::kLayerName},
    {DebugEntryField::VarTypeOffset, ValueKind::VariableType, "VarType"},
    {DebugEntryField::ValueAccessor, ValueKind::Accessor, shared_names::kValueAccessor},
    {.field = DebugEntryField::DebugEntryEndMarker, .kind = ValueKind::Marker, .marker = kDebugEntryEndMarker},
    {DebugEntryField::Reserved, ValueKind::Reserved},
};

// A scene call, of a scene entry (CallKind 0) or of an accessor (any other
// CallKind). The document shows the call's kind by which of two names it
// has, and the target with it: a TargetEntry attribute, the name of the
// entry called (CallTarget the index of the first entry of that name), or a
// CallbackAccessor, the accessor called (CallTarget the accessor). So the
// row of the kind is the TargetEntry, an entry reference, and the row of
// the target the CallbackAccessor, which the reference replaces; a call
// shows one of them. A TargetEntry attribute, even an empty one, is all
// that is read of a call: an empty one names no entry, and the call is of
// no accessor.
inline constexpr FieldRow<SceneCallField> kSceneCallDescription[] = {
    {.field = SceneCallField::CallKind, .kind = ValueKind::EntryReference, .name = "TargetEntry",
     .shown = Shown::WhenSet},
    {.field = SceneCallField::CallTarget,
     .kind = ValueKind::Accessor,
     .name = "CallbackAccessor",
     .shown = Shown::WhenSet,
     .replacedBy = SceneCallField::CallKind},
    {SceneCallField::Reserved, ValueKind::Reserved},
};

// The Layout element: the layout's Type and the Version of the document
// form are texts the document shows but the file does not hold as such
// (versionFromTypeText finds the layout by its Type; Version is not read);
// NumRenderSlots is the header's.
inline constexpr FieldRow<LayoutField> kLayoutDescription[] = {
    {LayoutField::Type, ValueKind::Marker, "Type"},
    {LayoutField::NumRenderSlots, ValueKind::Word, "NumRenderSlots"},
    {LayoutField::Version, ValueKind::Marker, "Version"},
    {LayoutField::Reserved, ValueKind::Reserved},
};

// The header of a scene file, shown as the root element: its Layout, its
// lists of scene entries, calls, debug entries and (CL0405) unknown
// entries; NumRenderSlots, which the Layout element shows; the counts and
// offsets of the accessor name table or of the FIFA06 layer and variable
// name tables, written last, so that their words are slots patched once
// the tables are placed; and its end marker.
inline constexpr FieldRow<HeaderField> kHeaderDescription[] = {
    {.field = HeaderField::Layout,
     .kind = ValueKind::Record,
     .name = "Layout",
     .items = {.names = kDescriptionNames<kLayoutDescription>}},
    {.field = HeaderField::SceneEntriesOffset,
     .kind = ValueKind::List,
     .name = "SceneEntries",
     .shown = Shown::WhenSet,
     .items = {"SceneEntry", kDescriptionNames<kSceneEntryDescription>}},
    {.field = HeaderField::SceneEntryCount, .kind = ValueKind::Count, .counted = HeaderField::SceneEntriesOffset},
    {.field = HeaderField::SceneCallsOffset,
     .kind = ValueKind::List,
     .name = "SceneCalls",
     .shown = Shown::WhenSet,
     .items = {"SceneCall", kDescriptionNames<kSceneCallDescription>}},
    {.field = HeaderField::SceneCallCount, .kind = ValueKind::Count, .counted = HeaderField::SceneCallsOffset},
    {.field = HeaderField::DebugEntriesOffset,
     .kind = ValueKind::List,
     .name = "DebugEntries",
     .shown = Shown::WhenSet,
     .items = {"DebugEntry", kDescriptionNames<kDebugEntryDescription>}},
    {.field = HeaderField::DebugEntryCount, .kind = ValueKind::Count, .counted = HeaderField::DebugEntriesOffset},
    {.field = HeaderField::UnknownEntriesOffset,
     .kind = ValueKind::List,
     .name = "UnknownEntriesCL0405",
     .heldIn = hasUnknownEntries,
     .shown = Shown::WhenSet,
     .items = {.name = shared_names::kUnknownAccessor}},
    {.field = HeaderField::UnknownEntryCount, .kind = ValueKind::Count, .counted = HeaderField::UnknownEntriesOffset},
    {HeaderField::NumRenderSlots, ValueKind::Word},
    {HeaderField::AccessorNameCount, ValueKind::Offset},
    {HeaderField::AccessorNameTableOffset, ValueKind::Offset},
    {HeaderField::LayerNameCount, ValueKind::Offset},
    {HeaderField::LayerNameTableOffset, ValueKind::Offset},
    {HeaderField::VariableNameCount, ValueKind::Offset},
    {HeaderField::VariableNameTableOffset, ValueKind::Offset},
    {.field = HeaderField::HeaderEndMarker, .kind = ValueKind::Marker, .marker = kHeaderEndMarker},
    {HeaderField::Reserved, ValueKind::Reserved},
};

// The document: its root element, the header's.
inline constexpr FieldRow<DocumentField> kDocumentDescription[] = {
    {.field = DocumentField::SceneFile,
     .kind = ValueKind::Record,
     .name = "SceneFile",
     .items = {.names = kDescriptionNames<kHeaderDescription>}},
    {DocumentField::Reserved, ValueKind::Reserved},
};

// The description of the records whose fields are `Field`.
template <typename Field>
constexpr std::span<const FieldRow<Field>> descriptionOf();
template <>
constexpr std::span<const FieldRow<FormatArgumentField>> descriptionOf() { return kFormatArgumentDescription; }
template <>
constexpr std::span<const FieldRow<TextureField>> descriptionOf() { return kTextureDescription; }
template <>
constexpr std::span<const FieldRow<AssignmentField>> descriptionOf() { return kTextureAssignmentDescription; }
template <>
constexpr std::span<const FieldRow<TexBlockField>> descriptionOf() { return kTexBlockDescription; }
template <>
constexpr std::span<const FieldRow<LayerOptionField>> descriptionOf() { return kLayerOptionDescription; }
template <>
constexpr std::span<const FieldRow<VariableField>> descriptionOf() { return kVariableDescription; }
template <>
constexpr std::span<const FieldRow<LightConfigField>> descriptionOf() { return kLightConfigDescription; }
template <>
constexpr std::span<const FieldRow<ModelBlockField>> descriptionOf() { return kModelBlockDescription; }
template <>
constexpr std::span<const FieldRow<EntryField>> descriptionOf() { return kSceneEntryDescription; }
template <>
constexpr std::span<const FieldRow<SceneCallField>> descriptionOf() { return kSceneCallDescription; }
template <>
constexpr std::span<const FieldRow<DebugEntryField>> descriptionOf() { return kDebugEntryDescription; }
template <>
constexpr std::span<const FieldRow<UnknownEntryField>> descriptionOf() { return kUnknownEntryDescription; }
template <>
constexpr std::span<const FieldRow<HeaderField>> descriptionOf() { return kHeaderDescription; }

static_assert(describesEachFieldOnce(kFormatArgumentDescription) && describesEachFieldOnce(kTextureDescription) &&
              describesEachFieldOnce(kUnknownEntryDescription) && describesEachFieldOnce(kLayerOptionDescription) &&
              describesEachFieldOnce(kVariableDescription) && describesEachFieldOnce(kTextureAssignmentDescription) &&
              describesEachFieldOnce(kTexBlockDescription) && describesEachFieldOnce(kLightConfigDescription) &&
              describesEachFieldOnce(kModelBlockDescription) && describesEachFieldOnce(kDebugEntryDescription) &&
              describesEachFieldOnce(kSceneCallDescription) && describesEachFieldOnce(kSceneEntryDescription) &&
              describesEachFieldOnce(kLayoutDescription) && describesEachFieldOnce(kHeaderDescription) &&
              describesEachFieldOnce(kDocumentDescription));
static_assert(describesPointsAndFlags(kSceneEntryDescription) && describesReplacements(kSceneCallDescription));
static_assert(showsRowsInFieldOrder(kFormatArgumentDescription) && showsRowsInFieldOrder(kTextureDescription) &&
              showsRowsInFieldOrder(kUnknownEntryDescription) && showsRowsInFieldOrder(kLayerOptionDescription) &&
              showsRowsInFieldOrder(kVariableDescription) && showsRowsInFieldOrder(kTextureAssignmentDescription) &&
              showsRowsInFieldOrder(kTexBlockDescription) && showsRowsInFieldOrder(kLightConfigDescription) &&
              showsRowsInFieldOrder(kModelBlockDescription) && showsRowsInFieldOrder(kDebugEntryDescription) &&
              showsRowsInFieldOrder(kSceneCallDescription) && showsRowsInFieldOrder(kSceneEntryDescription) &&
              showsRowsInFieldOrder(kLayoutDescription) && showsRowsInFieldOrder(kHeaderDescription) &&
              showsRowsInFieldOrder(kDocumentDescription));
