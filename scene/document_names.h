#pragma once

// The names of the XML scene document, one table per kind of element: each
// attribute and child element that means something inside that element,
// what kind of thing it is, and in which layouts it is read. Each row's item
// is named after the field of the element's record that holds its value
// (SceneEntryItem::DrawStatusAccessor is SceneEntry's DrawStatusAccessor),
// and the rows are in the order in which the decompiler prints them.
//
// The compiler looks every name of a document up here, and suggests the
// names of the same table for a name it does not know; the decompiler takes
// the names of its accessor lines from here. Its start tags with several
// attributes are fixed templates; a test checks that every name they print
// is in the table of its place.

#include "common/same_bytes.h"
#include "scene/scene_version.h"
#include "scene/value_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

enum class NameKind : std::uint8_t {
    Attribute,     // an attribute of the element
    Accessor,      // a child element whose text is an accessor
    Element,       // a singular child element with elements of its own
    List,          // a child element holding any number of `itemName` elements
    AccessorList,  // a child element holding any number of `itemName` accessor elements
};

constexpr bool inEveryLayout(SceneVersion) { return true; }

template <typename Item>
struct DocumentName {
    Item item;
    std::string_view name;
    NameKind kind;
    std::string_view itemName{};                   // of a List or AccessorList: the name of its items
    bool (*readIn)(SceneVersion) = inEveryLayout;  // the layouts that read it; the others ignore it
};

// The element every document is: the root.
enum class DocumentItem : std::uint8_t { SceneFile };
enum class SceneFileItem : std::uint8_t { Layout, SceneEntries, SceneCalls, DebugEntries, UnknownEntriesCL0405 };
enum class LayoutItem : std::uint8_t { Type, NumRenderSlots, Version };
enum class SceneEntryItem : std::uint8_t {
    Name, PoolName, ObjectId, BoundingCenter, BoundingRadius, RenderSlot,
    DrawStatusAccessor, TransformAccessor, ObjectDataAccessor, InitAccessor, PreRenderAccessor, PurgeAccessor,
    ObjectIdAccessor, PoseAccessor, KValueAccessor, TexBlocks, ModelBlocks,
};
enum class TexBlockItem : std::uint8_t { Name, Textures, TextureAssignments };
enum class TextureItem : std::uint8_t { NameFormat, FormatArguments };
enum class ModelBlockItem : std::uint8_t {
    NameFormat, RenderSlot, Order, LevelOfDetail, FormatArguments, NearClipAccessor, FarClipAccessor,
    MorphWeightsAccessor, MorphWeightsCountAccessor, ModelTransformAccessor, ModelDrawStatusAccessor,
    ModelColorAccessor, LayerOptions, Variables, LightConfig,
};
enum class SceneCallItem : std::uint8_t { TargetEntry, CallbackAccessor };
enum class DebugEntryItem : std::uint8_t { VarName, LayerName, VarType, ValueAccessor };

// Names that several elements use.
namespace shared_names {
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kRenderSlot = "RenderSlot";
inline constexpr std::string_view kNameFormat = "NameFormat";
inline constexpr std::string_view kFormatArguments = "FormatArguments";
inline constexpr std::string_view kFormatArgumentAccessor = "FormatArgumentAccessor";
inline constexpr std::string_view kUnknownAccessor = "UnknownAccessor";
inline constexpr std::string_view kLayerName = "LayerName";
inline constexpr std::string_view kValueAccessor = "ValueAccessor";
}  // namespace shared_names

inline constexpr DocumentName<DocumentItem> kDocumentNames[] = {
    {DocumentItem::SceneFile, "SceneFile", NameKind::Element},
};

inline constexpr DocumentName<SceneFileItem> kSceneFileNames[] = {
    {SceneFileItem::Layout, "Layout", NameKind::Element},
    {SceneFileItem::SceneEntries, "SceneEntries", NameKind::List, "SceneEntry"},
    {SceneFileItem::SceneCalls, "SceneCalls", NameKind::List, "SceneCall"},
    {SceneFileItem::DebugEntries, "DebugEntries", NameKind::List, "DebugEntry"},
    {SceneFileItem::UnknownEntriesCL0405, "UnknownEntriesCL0405", NameKind::AccessorList, shared_names::kUnknownAccessor,
     hasUnknownEntries},
};

// Version is the version of the document form; it is not read.
inline constexpr DocumentName<LayoutItem> kLayoutNames[] = {
    {LayoutItem::Type, "Type", NameKind::Attribute},
    {LayoutItem::NumRenderSlots, "NumRenderSlots", NameKind::Attribute},
    {LayoutItem::Version, "Version", NameKind::Attribute},
};

inline constexpr DocumentName<SceneEntryItem> kSceneEntryNames[] = {
    {SceneEntryItem::Name, shared_names::kName, NameKind::Attribute},
    {SceneEntryItem::PoolName, "PoolName", NameKind::Attribute, {}, hasPoolName},
    {SceneEntryItem::ObjectId, "ObjectId", NameKind::Attribute},
    {SceneEntryItem::BoundingCenter, "BoundingCenter", NameKind::Attribute},
    {SceneEntryItem::BoundingRadius, "BoundingRadius", NameKind::Attribute},
    {SceneEntryItem::RenderSlot, shared_names::kRenderSlot, NameKind::Attribute},
    {SceneEntryItem::DrawStatusAccessor, "DrawStatusAccessor", NameKind::Accessor},
    {SceneEntryItem::TransformAccessor, "TransformAccessor", NameKind::Accessor},
    {SceneEntryItem::ObjectDataAccessor, "ObjectDataAccessor", NameKind::Accessor},
    {SceneEntryItem::InitAccessor, "InitAccessor", NameKind::Accessor},
    {SceneEntryItem::PreRenderAccessor, "PreRenderAccessor", NameKind::Accessor},
    {SceneEntryItem::PurgeAccessor, "PurgeAccessor", NameKind::Accessor},
    {SceneEntryItem::ObjectIdAccessor, "ObjectIdAccessor", NameKind::Accessor},
    {SceneEntryItem::PoseAccessor, "PoseAccessor", NameKind::Accessor},
    {SceneEntryItem::KValueAccessor, "KValueAccessor", NameKind::Accessor},
    {SceneEntryItem::TexBlocks, "TexBlocks", NameKind::List, "TexBlock"},
    {SceneEntryItem::ModelBlocks, "ModelBlocks", NameKind::List, "ModelBlock"},
};

inline constexpr DocumentName<TexBlockItem> kTexBlockNames[] = {
    {TexBlockItem::Name, shared_names::kName, NameKind::Attribute},
    {TexBlockItem::Textures, "Textures", NameKind::List, "Texture"},
    {TexBlockItem::TextureAssignments, "TextureAssignments", NameKind::List, "TextureAssignment"},
};

inline constexpr DocumentName<TextureItem> kTextureNames[] = {
    {TextureItem::NameFormat, shared_names::kNameFormat, NameKind::Attribute},
    {TextureItem::FormatArguments, shared_names::kFormatArguments, NameKind::AccessorList,
     shared_names::kFormatArgumentAccessor},
};

inline constexpr DocumentName<ModelBlockItem> kModelBlockNames[] = {
    {ModelBlockItem::NameFormat, shared_names::kNameFormat, NameKind::Attribute},
    {ModelBlockItem::RenderSlot, shared_names::kRenderSlot, NameKind::Attribute},
    {ModelBlockItem::Order, "Order", NameKind::Attribute},
    {ModelBlockItem::LevelOfDetail, "LevelOfDetail", NameKind::Attribute},
    {ModelBlockItem::FormatArguments, shared_names::kFormatArguments, NameKind::AccessorList,
     shared_names::kFormatArgumentAccessor},
    {ModelBlockItem::NearClipAccessor, "NearClipAccessor", NameKind::Accessor},
    {ModelBlockItem::FarClipAccessor, "FarClipAccessor", NameKind::Accessor},
    {ModelBlockItem::MorphWeightsAccessor, "MorphWeightsAccessor", NameKind::Accessor, {}, hasMorphAccessors},
    {ModelBlockItem::MorphWeightsCountAccessor, "MorphWeightsCountAccessor", NameKind::Accessor, {}, hasMorphAccessors},
    {ModelBlockItem::ModelTransformAccessor, "ModelTransformAccessor", NameKind::Accessor},
    {ModelBlockItem::ModelDrawStatusAccessor, "ModelDrawStatusAccessor", NameKind::Accessor},
    {ModelBlockItem::ModelColorAccessor, "ModelColorAccessor", NameKind::Accessor},
    {ModelBlockItem::LayerOptions, "LayerOptions", NameKind::List, "LayerOption"},
    {ModelBlockItem::Variables, "Variables", NameKind::List, "Variable"},
    {ModelBlockItem::LightConfig, "LightConfig", NameKind::Element, {}, hasLightConfig},
};

inline constexpr DocumentName<SceneCallItem> kSceneCallNames[] = {
    {SceneCallItem::TargetEntry, "TargetEntry", NameKind::Attribute},
    {SceneCallItem::CallbackAccessor, "CallbackAccessor", NameKind::Accessor},
};

inline constexpr DocumentName<DebugEntryItem> kDebugEntryNames[] = {
    {DebugEntryItem::VarName, "VarName", NameKind::Attribute},
    {DebugEntryItem::LayerName, shared_names::kLayerName, NameKind::Attribute},
    {DebugEntryItem::VarType, "VarType", NameKind::Attribute},
    {DebugEntryItem::ValueAccessor, shared_names::kValueAccessor, NameKind::Accessor},
};

// The row of `item`: the rows are in item order.
template <typename Item, std::size_t N>
constexpr const DocumentName<Item>& nameRow(const DocumentName<Item> (&names)[N], Item item)
{
    return names[static_cast<std::size_t>(item)];
}

// The name of `item`, as the document writes it.
template <typename Item, std::size_t N>
constexpr std::string_view nameOf(const DocumentName<Item> (&names)[N], Item item)
{
    return nameRow(names, item).name;
}

// The rows of a table by the length and the first byte of their names, so
// that a name is compared with one row, or at most a few.
inline constexpr std::uint8_t kNoIndexedRow = 0xFF;
inline constexpr std::size_t kNameBuckets = 64;

constexpr std::size_t nameBucketOf(std::size_t size, char front)
{
    return (size * 7 + static_cast<unsigned char>(front)) % kNameBuckets;
}

template <std::size_t N>
struct NameIndex {
    std::uint8_t first[kNameBuckets]{};  // by bucket: the first row whose name falls in it
    std::uint8_t next[N]{};              // by row: the next row whose name falls in its bucket
};

// Of any rows that have names; a row without a name (a word the document
// does not show) is in no bucket.
template <typename Row, std::size_t N>
constexpr NameIndex<N> nameIndexOf(const Row (&names)[N])
{
    static_assert(N < kNoIndexedRow);
    NameIndex<N> index;
    for (std::uint8_t& row : index.first) row = kNoIndexedRow;
    for (std::size_t k = N; k-- > 0;) {
        if (names[k].name.empty()) continue;
        const std::size_t bucket = nameBucketOf(names[k].name.size(), names[k].name.front());
        index.next[k] = index.first[bucket];
        index.first[bucket] = static_cast<std::uint8_t>(k);
    }
    return index;
}

template <const auto& Names>
inline constexpr auto kNameIndex = nameIndexOf(Names);

// A table's rows without their item type, by row number, with the table's
// index: what code that walks any table needs, so that it is written once
// rather than once per table. `value` is the kind of the row's value (of a
// record's description).
struct NameRowView {
    std::string_view name;
    NameKind kind = NameKind::Attribute;
    std::string_view itemName;
    bool (*readIn)(SceneVersion) = inEveryLayout;
    ValueKind value = ValueKind::Word;
};

struct NameTableView {
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
    std::span<const NameRowView> rows;
    std::span<const std::uint8_t> firstInBucket;
    std::span<const std::uint8_t> nextInBucket;
};

template <const auto& Names>
inline constexpr auto kNameRowViews = [] {
    std::array<NameRowView, std::size(Names)> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k] = {Names[k].name, Names[k].kind, Names[k].itemName, Names[k].readIn};
    }
    return rows;
}();

template <const auto& Names>
inline constexpr NameTableView kNameTableView{kNameRowViews<Names>, kNameIndex<Names>.first, kNameIndex<Names>.next};

// The number of the row of `table` named `name` among its attributes
// (`attribute`) or its child elements; kNoRow when the name means nothing
// there. Found through the table's index.
inline std::size_t findRow(const NameTableView& table, std::string_view name, bool attribute)
{
    if (name.empty()) return NameTableView::kNoRow;
    for (std::uint8_t k = table.firstInBucket[nameBucketOf(name.size(), name.front())]; k != kNoIndexedRow;
         k = table.nextInBucket[k]) {
        const NameRowView& row = table.rows[k];
        if (row.name.size() == name.size() && (row.kind == NameKind::Attribute) == attribute &&
            sameBytes(row.name.data(), name.data(), name.size())) {
            return k;
        }
    }
    return NameTableView::kNoRow;
}

// The row of the table `Names` named `name` among its attributes
// (`attribute`) or its child elements; none when the name means nothing
// there, found through the table's index.
template <const auto& Names>
const auto* findNamed(std::string_view name, bool attribute)
{
    const std::size_t row = findRow(kNameTableView<Names>, name, attribute);
    return row == NameTableView::kNoRow ? nullptr : &Names[row];
}

template <typename Item, std::size_t N>
constexpr bool rowsInItemOrder(const DocumentName<Item> (&names)[N])
{
    for (std::size_t k = 0; k < N; ++k) {
        if (static_cast<std::size_t>(names[k].item) != k) return false;
    }
    return true;
}

static_assert(rowsInItemOrder(kDocumentNames) && rowsInItemOrder(kSceneFileNames) && rowsInItemOrder(kLayoutNames) &&
              rowsInItemOrder(kSceneEntryNames) && rowsInItemOrder(kTexBlockNames) &&
              rowsInItemOrder(kTextureNames) &&
              rowsInItemOrder(kModelBlockNames) &&
              rowsInItemOrder(kSceneCallNames) && rowsInItemOrder(kDebugEntryNames));
