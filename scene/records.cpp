/*
 * Gives, for each kind of scene record, the order of its words in a version, as a span over a
 * constant array. An element's position is the field's place in the file: recordAt steps four
 * bytes per element, so inserting or dropping one shifts each word after it. The arrays live as
 * long as the program, so callers may keep the spans. Sizes follow from the array lengths, and
 * headerSize builds on that.
 */
#include "scene/records.h"

#include "scene/layout_signature.h"

namespace {

using H = HeaderField;
// Eleven words, 44 bytes; with the magic in front and no signature this makes the 48-byte header
// of a document without a version.
constexpr H kHeaderWithAccessorTable[] = {
    H::Reserved, H::AccessorNameCount, H::AccessorNameTableOffset, H::SceneEntryCount, H::SceneEntriesOffset,
    H::NumRenderSlots, H::DebugEntryCount, H::DebugEntriesOffset, H::SceneCallCount, H::SceneCallsOffset,
    H::HeaderEndMarker,
};
// The words of kHeaderWithAccessorTable, with the unknown entries' count and offset put in before
// the end marker: 13 words, 52 bytes.
constexpr H kCl0405Header[] = {
    H::Reserved, H::AccessorNameCount, H::AccessorNameTableOffset, H::SceneEntryCount, H::SceneEntriesOffset,
    H::NumRenderSlots, H::DebugEntryCount, H::DebugEntriesOffset, H::SceneCallCount, H::SceneCallsOffset,
    H::UnknownEntryCount, H::UnknownEntriesOffset, H::HeaderEndMarker,
};
// Also 52 bytes, but without an accessor name table, so SceneEntryCount is the second word here
// and the fourth in the other headers.
constexpr H kFifa06Header[] = {
    H::Reserved, H::SceneEntryCount, H::SceneEntriesOffset, H::NumRenderSlots, H::DebugEntryCount,
    H::DebugEntriesOffset, H::SceneCallCount, H::SceneCallsOffset, H::LayerNameCount, H::LayerNameTableOffset,
    H::VariableNameCount, H::VariableNameTableOffset, H::HeaderEndMarker,
};

using E = EntryField;
// 104 bytes (FIFA2003, FIFA2004): no pool name.
constexpr E kEntryWithoutPoolName[] = {
    E::ObjectIdAccessor, E::ObjectId, E::Reserved, E::DrawStatusAccessor, E::Reserved, E::PoseAccessor,
    E::TransformAccessor, E::HasBounds, E::BoundingCenterX, E::BoundingCenterY, E::BoundingCenterZ,
    E::BoundingRadius, E::KValueAccessor, E::Reserved, E::TexBlockCount, E::TexBlocksOffset, E::ModelBlockCount,
    E::ModelBlocksOffset, E::InitAccessor, E::PreRenderAccessor, E::RenderSlot, E::PurgeAccessor,
    E::ObjectDataAccessor, E::Reserved, E::NameOffset, E::EntryEndMarker,
};
// 108 bytes (FIFA2005 and later).
constexpr E kEntryWithPoolName[] = {
    E::ObjectIdAccessor, E::ObjectId, E::Reserved, E::DrawStatusAccessor, E::Reserved, E::PoseAccessor,
    E::TransformAccessor, E::HasBounds, E::BoundingCenterX, E::BoundingCenterY, E::BoundingCenterZ,
    E::BoundingRadius, E::KValueAccessor, E::Reserved, E::TexBlockCount, E::TexBlocksOffset, E::ModelBlockCount,
    E::ModelBlocksOffset, E::InitAccessor, E::PreRenderAccessor, E::RenderSlot, E::PurgeAccessor,
    E::ObjectDataAccessor, E::Reserved, E::PoolNameOffset, E::NameOffset, E::EntryEndMarker,
};

using TB = TexBlockField;
constexpr TB kTexBlock[] = {
    TB::TextureCount, TB::TexturesOffset, TB::AssignmentCount, TB::AssignmentsOffset, TB::NameOffset, TB::Reserved,
};

using T = TextureField;
constexpr T kTexture[] = {T::NameFormatOffset, T::FormatArgumentCount, T::FormatArgumentsOffset};

using FA = FormatArgumentField;
constexpr FA kFormatArgument[] = {FA::FormatArgumentAccessor, FA::Reserved};

using A = AssignmentField;
// The three trailing reserved words belong to the record's 20 bytes; without them recordSize would
// give 8.
constexpr A kAssignment[] = {A::TargetTag, A::SourceTagAccessor, A::Reserved, A::Reserved, A::Reserved};

using M = ModelBlockField;
// 84 bytes.
constexpr M kFifa2003ModelBlock[] = {
    M::RenderSlot, M::NameFormatOffset, M::NearClipAccessor, M::Reserved, M::FarClipAccessor, M::Reserved,
    M::Order, M::LevelOfDetail, M::FormatArgumentCount, M::FormatArgumentsOffset, M::LayerOptionCount,
    M::LayerOptionsOffset, M::VariableCount, M::VariablesOffset, M::ModelTransformAccessor,
    M::ModelDrawStatusAccessor, M::Reserved, M::ModelColorAccessor, M::LightConfigOffset, M::Reserved, M::Reserved,
};
// 80 bytes.
constexpr M kFifa2004ModelBlock[] = {
    M::RenderSlot, M::NameFormatOffset, M::NearClipAccessor, M::Reserved, M::FarClipAccessor, M::Reserved,
    M::Order, M::LevelOfDetail, M::FormatArgumentCount, M::FormatArgumentsOffset, M::LayerOptionCount,
    M::LayerOptionsOffset, M::VariableCount, M::VariablesOffset, M::ModelTransformAccessor,
    M::ModelDrawStatusAccessor, M::Reserved, M::ModelColorAccessor, M::Reserved, M::Reserved,
};
// 88 bytes (FIFA2005 and later): with the morph accessors.
constexpr M kMorphingModelBlock[] = {
    M::RenderSlot, M::NameFormatOffset, M::NearClipAccessor, M::Reserved, M::FarClipAccessor, M::Reserved,
    M::Order, M::LevelOfDetail, M::MorphWeightsAccessor, M::MorphWeightsCountAccessor, M::FormatArgumentCount,
    M::FormatArgumentsOffset, M::LayerOptionCount, M::LayerOptionsOffset, M::VariableCount, M::VariablesOffset,
    M::ModelTransformAccessor, M::ModelDrawStatusAccessor, M::Reserved, M::ModelColorAccessor, M::Reserved,
    M::Reserved,
};

using L = LayerOptionField;
// One layout serves all versions although LayerNameRef is a table number in FIFA06 and a string
// offset elsewhere, so the word can't be interpreted without the version.
constexpr L kLayerOption[] = {L::LayerNameRef, L::LayerStateAccessor, L::Reserved};

using V = VariableField;
constexpr V kVariable[] = {V::VariableNameRef, V::ValueAccessor};

using LC = LightConfigField;
// Repeated Reserved elements share one slot of RecordWords, so after a read that slot holds just
// the last of the three.
constexpr LC kLightConfig[] = {
    LC::Set1Accessor, LC::Reserved, LC::Set2Accessor, LC::Reserved, LC::InterpolateAccessor, LC::Reserved,
};

using SC = SceneCallField;
constexpr SC kSceneCall[] = {SC::CallKind, SC::CallTarget};

using D = DebugEntryField;
constexpr D kDebugEntry[] = {D::VarNameOffset, D::LayerNameOffset, D::VarTypeOffset, D::ValueAccessor, D::DebugEntryEndMarker};

using U = UnknownEntryField;
constexpr U kUnknownEntry[] = {U::UnknownAccessor};

}  // namespace

std::span<const HeaderField> headerLayout(SceneVersion version)
{
    switch (version) {
    case SceneVersion::CL0405: return kCl0405Header;
    case SceneVersion::FIFA06: return kFifa06Header;
    // Taken by FIFA2003, FIFA2004, FIFA2005 and also None, so a document without a version still
    // has a header layout.
    default: return kHeaderWithAccessorTable;
    }
}

std::span<const EntryField> entryLayout(SceneVersion version)
{
    // The arrays have 26 and 27 elements and so different types; making one operand a span lets
    // the other convert to it.
    return hasPoolName(version) ? std::span<const EntryField>(kEntryWithPoolName) : kEntryWithoutPoolName;
}

std::span<const ModelBlockField> modelBlockLayout(SceneVersion version)
{
    if (version == SceneVersion::FIFA2003) return kFifa2003ModelBlock;
    if (hasMorphAccessors(version)) return kMorphingModelBlock;
    // Reached by FIFA2004 and also by None, which thus gets 80-byte model blocks along with the
    // 104-byte entries from entryLayout.
    return kFifa2004ModelBlock;
}

std::span<const TexBlockField> texBlockLayout(SceneVersion) { return kTexBlock; }
std::span<const TextureField> textureLayout(SceneVersion) { return kTexture; }
std::span<const FormatArgumentField> formatArgumentLayout(SceneVersion) { return kFormatArgument; }
std::span<const AssignmentField> assignmentLayout(SceneVersion) { return kAssignment; }
std::span<const LayerOptionField> layerOptionLayout(SceneVersion) { return kLayerOption; }
std::span<const VariableField> variableLayout(SceneVersion) { return kVariable; }
std::span<const LightConfigField> lightConfigLayout(SceneVersion) { return kLightConfig; }
std::span<const SceneCallField> sceneCallLayout(SceneVersion) { return kSceneCall; }
std::span<const DebugEntryField> debugEntryLayout(SceneVersion) { return kDebugEntry; }
std::span<const UnknownEntryField> unknownEntryLayout(SceneVersion) { return kUnknownEntry; }

std::uint32_t headerSize(SceneVersion version)
{
    // Ends where the record read by readHeader ends. For None the sum is 4 + 0 + 44 = 48.
    return 4 + static_cast<std::uint32_t>(4 * layoutSignature(version).size()) + recordSize(headerLayout(version));
}
