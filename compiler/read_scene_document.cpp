#include "read_scene_document.h"

#include "conversion_failure.h"
#include "document_memory.h"
#include "text_helpers.h"
#include "text_position.h"
#include "value_syntax.h"
#include "whole_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using pugi::xml_attribute;
using pugi::xml_node;

// What every part of reading one document needs to know.
struct ModelReading {
    SceneVersion version = SceneVersion::None;
    TextPool* texts = nullptr;               // the copies of the other texts
    TextNumbering* accessorTexts = nullptr;  // one copy of each distinct accessor text
};

xml_node firstItem(xml_node node, xml_node /*kind*/)
{
    return node.first_child();
}

xml_attribute firstItem(xml_node node, xml_attribute /*kind*/)
{
    return node.first_attribute();
}

xml_node nextItem(xml_node item)
{
    return item.next_sibling();
}

xml_attribute nextItem(xml_attribute item)
{
    return item.next_attribute();
}

// Of each name in `names`, the first child element (Item xml_node) or
// attribute (xml_attribute) of `node` with that name, or the null item when
// there is none; found in one walk over the children or attributes.
template <typename Item, std::size_t N>
std::array<Item, N> firstNamed(xml_node node, const std::array<std::string_view, N>& names)
{
    std::array<Item, N> found{};
    std::size_t missing = N;
    for (Item item = firstItem(node, Item{}); item && missing > 0; item = nextItem(item)) {
        const std::string_view name = item.name();
        for (std::size_t k = 0; k < N; ++k) {
            if (name == names[k]) {
                if (!found[k]) {
                    found[k] = item;
                    --missing;
                }
                break;
            }
        }
    }
    return found;
}

template <std::size_t N>
std::array<xml_node, N> firstChildren(xml_node node, const std::array<std::string_view, N>& names)
{
    return firstNamed<xml_node>(node, names);
}

template <std::size_t N>
std::array<xml_attribute, N> firstAttributes(xml_node node, const std::array<std::string_view, N>& names)
{
    return firstNamed<xml_attribute>(node, names);
}

// The attribute's value, copied while its bytes are at hand.
std::string_view textOf(const ModelReading& reading, xml_attribute attribute)
{
    return reading.texts->kept(attribute.value());
}

std::uint32_t integerOf(xml_attribute attribute)
{
    return toUnsignedInteger(attribute.value());
}

// The text of an accessor element: its first text or CDATA child, empty
// (the null accessor) when there is none or the element is absent. A text
// is entered while its bytes are at hand, and the copy is returned, so
// that every use of one accessor is the same view.
std::string_view accessorText(const ModelReading& reading, xml_node element)
{
    const std::string_view text = element.child_value();
    if (text.empty()) return text;
    return reading.accessorTexts->copyOf(text);
}

// The items named `itemName` among the children of `container`, in document
// order, each read by `readItem`: either it returns the item, or (for the
// large records) it fills in a fresh one in place at the end of `items`.
template <typename Item, typename ReadItem>
void readItems(const ModelReading& reading, xml_node container, std::string_view itemName, List<Item>& items,
               ReadItem readItem)
{
    const auto isItem = [itemName](xml_node node) { return node.name() == itemName; };
    std::size_t count = 0;
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) count += isItem(item) ? 1 : 0;
    items.reserve(count);
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) {
        if (!isItem(item)) continue;
        if constexpr (std::is_invocable_v<ReadItem, const ModelReading&, xml_node, Item&>) {
            readItem(reading, item, items.emplace_back());
        } else {
            items.push_back(readItem(reading, item));
        }
    }
}

void readFormatArguments(const ModelReading& reading, xml_node container, List<std::string_view>& arguments)
{
    readItems(reading, container, "FormatArgumentAccessor", arguments, accessorText);
}

Texture readTexture(const ModelReading& reading, xml_node node)
{
    Texture texture;
    texture.NameFormat = textOf(reading, node.attribute("NameFormat"));
    readFormatArguments(reading, node.child("FormatArguments"), texture.FormatArguments);
    return texture;
}

TextureAssignment readTextureAssignment(const ModelReading& reading, xml_node node)
{
    return {textOf(reading, node.attribute("TargetTag")), accessorText(reading, node.child("SourceTagAccessor"))};
}

void readTexBlock(const ModelReading& reading, xml_node node, TexBlock& block)
{
    block.Name = textOf(reading, node.attribute("Name"));
    const auto [textures, assignments] = firstChildren(node, std::array<std::string_view, 2>{
                                                                 "Textures", "TextureAssignments"});
    readItems(reading, textures, "Texture", block.Textures, readTexture);
    readItems(reading, assignments, "TextureAssignment", block.TextureAssignments, readTextureAssignment);
}

LayerOption readLayerOption(const ModelReading& reading, xml_node node)
{
    LayerOption option;
    option.LayerName = textOf(reading, node.attribute("LayerName"));
    option.LayerStateAccessor = accessorText(reading, node.child("LayerStateAccessor"));
    return option;
}

Variable readVariable(const ModelReading& reading, xml_node node)
{
    Variable variable;
    variable.Name = textOf(reading, node.attribute("Name"));
    variable.ValueAccessor = accessorText(reading, node.child("ValueAccessor"));
    return variable;
}

constexpr std::array<std::string_view, 4> kModelBlockAttributes = {"NameFormat", "RenderSlot", "Order",
                                                                   "LevelOfDetail"};
constexpr std::array<std::string_view, 11> kModelBlockChildren = {
    "NearClipAccessor",        "FarClipAccessor",    "MorphWeightsAccessor", "MorphWeightsCountAccessor",
    "ModelTransformAccessor",  "ModelDrawStatusAccessor", "ModelColorAccessor", "FormatArguments",
    "LayerOptions",            "Variables",          "LightConfig",
};
constexpr std::array<std::string_view, 3> kLightConfigChildren = {"Set1Accessor", "Set2Accessor",
                                                                  "InterpolateAccessor"};

void readModelBlock(const ModelReading& reading, xml_node node, ModelBlock& block)
{
    const auto [nameFormat, renderSlot, order, levelOfDetail] = firstAttributes(node, kModelBlockAttributes);
    block.NameFormat = textOf(reading, nameFormat);
    block.RenderSlot = integerOf(renderSlot);
    block.Order = integerOf(order);
    block.LevelOfDetail = integerOf(levelOfDetail);
    const auto [nearClip, farClip, morphWeights, morphWeightsCount, modelTransform, modelDrawStatus, modelColor,
                formatArguments, layerOptions, variables, light] = firstChildren(node, kModelBlockChildren);
    block.NearClipAccessor = accessorText(reading, nearClip);
    block.FarClipAccessor = accessorText(reading, farClip);
    if (hasMorphAccessors(reading.version)) {
        block.MorphWeightsAccessor = accessorText(reading, morphWeights);
        block.MorphWeightsCountAccessor = accessorText(reading, morphWeightsCount);
    }
    block.ModelTransformAccessor = accessorText(reading, modelTransform);
    block.ModelDrawStatusAccessor = accessorText(reading, modelDrawStatus);
    block.ModelColorAccessor = accessorText(reading, modelColor);
    readFormatArguments(reading, formatArguments, block.FormatArguments);
    readItems(reading, layerOptions, "LayerOption", block.LayerOptions, readLayerOption);
    readItems(reading, variables, "Variable", block.Variables, readVariable);
    if (hasLightConfig(reading.version) && light) {
        block.HasLightConfig = true;
        const auto [set1, set2, interpolate] = firstChildren(light, kLightConfigChildren);
        block.LightConfig = {accessorText(reading, set1), accessorText(reading, set2), accessorText(reading, interpolate)};
    }
}

// A BoundingRadius as strtod reads it, narrowed to float; a plain decimal
// without calling it.
float radiusOf(xml_attribute radius)
{
    if (const std::optional<float> value = plainDecimal(radius.value())) return *value;
    return withoutNaNPayload(radius.as_float());
}

// The bounding sphere: there is one when the center splits into three
// parts, or when a radius is given at all (even empty).
void readBounds(xml_attribute center, xml_attribute radius, SceneEntry& entry)
{
    bool centerRead = false;
    if (center) {
        if (const std::optional<std::array<float, 3>> point = toPoint(center.value())) {
            entry.BoundingCenter = *point;
            centerRead = true;
        }
    }
    entry.BoundingRadius = radius ? radiusOf(radius) : 0.0f;
    entry.HasBounds = centerRead || radius;
}

constexpr std::array<std::string_view, 6> kSceneEntryAttributes = {"ObjectId",   "BoundingCenter", "BoundingRadius",
                                                                   "RenderSlot", "PoolName",       "Name"};
constexpr std::array<std::string_view, 11> kSceneEntryChildren = {
    "ObjectIdAccessor", "DrawStatusAccessor", "PoseAccessor",       "TransformAccessor",
    "KValueAccessor",   "InitAccessor",       "PreRenderAccessor",  "PurgeAccessor",
    "ObjectDataAccessor", "TexBlocks",        "ModelBlocks",
};

void readSceneEntry(const ModelReading& reading, xml_node node, SceneEntry& entry)
{
    const auto [objectId, center, radius, renderSlot, poolName, name] = firstAttributes(node, kSceneEntryAttributes);
    const auto [objectIdAccessor, drawStatus, pose, transform, kValue, init, preRender, purge, objectData, texBlocks,
                modelBlocks] = firstChildren(node, kSceneEntryChildren);
    entry.ObjectIdAccessor = accessorText(reading, objectIdAccessor);
    entry.ObjectId = integerOf(objectId);
    entry.DrawStatusAccessor = accessorText(reading, drawStatus);
    entry.PoseAccessor = accessorText(reading, pose);
    entry.TransformAccessor = accessorText(reading, transform);
    readBounds(center, radius, entry);
    entry.KValueAccessor = accessorText(reading, kValue);
    entry.InitAccessor = accessorText(reading, init);
    entry.PreRenderAccessor = accessorText(reading, preRender);
    entry.RenderSlot = integerOf(renderSlot);
    entry.PurgeAccessor = accessorText(reading, purge);
    entry.ObjectDataAccessor = accessorText(reading, objectData);
    if (hasPoolName(reading.version)) entry.PoolName = textOf(reading, poolName);
    entry.Name = textOf(reading, name);
    readItems(reading, texBlocks, "TexBlock", entry.TexBlocks, readTexBlock);
    readItems(reading, modelBlocks, "ModelBlock", entry.ModelBlocks, readModelBlock);
}

// A call names an entry when it has a TargetEntry attribute, even an empty
// one; otherwise it calls its CallbackAccessor.
SceneCall readSceneCall(const ModelReading& reading, xml_node node)
{
    SceneCall call;
    if (const xml_attribute target = node.attribute("TargetEntry")) {
        call.TargetEntry = textOf(reading, target);
    } else {
        call.CallbackAccessor = accessorText(reading, node.child("CallbackAccessor"));
    }
    return call;
}

constexpr std::array<std::string_view, 3> kDebugEntryAttributes = {"VarName", "LayerName", "VarType"};

DebugEntry readDebugEntry(const ModelReading& reading, xml_node node)
{
    DebugEntry entry;
    const auto [varName, layerName, varType] = firstAttributes(node, kDebugEntryAttributes);
    entry.VarName = textOf(reading, varName);
    entry.LayerName = textOf(reading, layerName);
    entry.VarType = textOf(reading, varType);
    entry.ValueAccessor = accessorText(reading, node.child("ValueAccessor"));
    return entry;
}

// Reads a loaded document into `scene`.
void readSceneModel(const pugi::xml_document& xml, SceneDocument& scene)
{
    SceneModel& model = scene.model;
    const xml_node root = xml.child("SceneFile");
    const auto [layout, sceneEntries, sceneCalls, unknownEntries, debugEntries] =
        firstChildren(root, std::array<std::string_view, 5>{"Layout", "SceneEntries", "SceneCalls",
                                                            "UnknownEntriesCL0405", "DebugEntries"});
    if (layout) {
        scene.version = versionFromTypeText(layout.attribute("Type").value());
        model.NumRenderSlots = integerOf(layout.attribute("NumRenderSlots"));
    }
    if (scene.version == SceneVersion::None) return;

    ModelReading reading;
    reading.version = scene.version;
    reading.texts = &scene.texts;
    reading.accessorTexts = &scene.accessorTexts;
    readItems(reading, sceneEntries, "SceneEntry", model.SceneEntries, readSceneEntry);
    readItems(reading, sceneCalls, "SceneCall", model.SceneCalls, readSceneCall);
    readItems(reading, unknownEntries, "UnknownAccessor", model.UnknownAccessors, accessorText);
    readItems(reading, debugEntries, "DebugEntry", model.DebugEntries, readDebugEntry);
}

// A loaded document: its text, parsed in place, and the element tree built
// from it (whose nodes lie in `treeMemory`). It only lives while the model
// is read.
struct LoadedDocument {
    std::optional<TreeArena> treeMemory;  // declared first: it outlives the tree
    MappedBlock text;
    pugi::xml_document xml;
};

// The text block of a document of `size` bytes, with room for the zero
// byte the parser puts at its end.
char* allocateText(LoadedDocument& document, std::size_t size)
{
    document.text = mapBlock(size + 1);
    return document.text.get();
}

constexpr std::size_t kTreeArenaPerTextByte = 16;
constexpr std::size_t kTreeArenaBase = std::size_t{1} << 20;
constexpr std::size_t kListMemoryPerTextByte = 4;
constexpr std::size_t kListMemoryBase = std::size_t{1} << 20;

// Parses the document's `size` bytes of text in place and, when they load,
// reads the model into `scene`; then releases the tree and the text.
pugi::xml_parse_result parseAndRead(LoadedDocument& document, std::size_t size, SceneDocument& scene)
{
    // The tree takes a few times the text's size at most; only what it uses
    // becomes memory.
    document.treeMemory.emplace(kTreeArenaPerTextByte * size + kTreeArenaBase);
    const pugi::xml_parse_result result = document.xml.load_buffer_inplace(document.text.get(), size);
    if (result) {
        // A realistic model takes about half the text's size; one made of
        // many tiny elements may take more, and its further lists use malloc.
        scene.listMemory.emplace(kListMemoryPerTextByte * size + kListMemoryBase);
        const ListMemoryInUse lists(*scene.listMemory);
        readSceneModel(document.xml, scene);
    }

    document.xml.reset();
    document.text.reset();
    [[maybe_unused]] const bool overflowed = document.treeMemory->overflowed();
    document.treeMemory.reset();
#ifdef __GLIBC__
    if (overflowed) ::malloc_trim(0);  // hand the tree's many small pages back at once
#endif
    return result;
}

ConversionFailure loadFailure(const pugi::xml_parse_result& result, std::string_view original)
{
    const TextPosition position = textPosition(original, result.encoding, static_cast<std::size_t>(result.offset));
    return ConversionFailure(result.description(), locationText(position));
}

}  // namespace

void readSceneDocument(const std::filesystem::path& input, SceneDocument& scene)
{
    LoadedDocument document;
    const std::size_t size = readWholeFile(input, [&](std::size_t fileSize) { return allocateText(document, fileSize); });
    const pugi::xml_parse_result result = parseAndRead(document, size, scene);
    if (!result) {
        // Loading changed the text in place; read it again for the position
        // (a pipe cannot be read again, and its errors are placed at 1:1).
        std::string original;
        try {
            original.resize(readWholeFile(input, [&](std::size_t fileSize) {
                original.resize(fileSize);
                return original.data();
            }));
        } catch (const ConversionFailure&) {
            original.clear();
        }
        throw loadFailure(result, original);
    }
}

void readSceneDocument(std::string_view xmlText, SceneDocument& scene)
{
    LoadedDocument document;
    std::copy(xmlText.begin(), xmlText.end(), allocateText(document, xmlText.size()));
    const pugi::xml_parse_result result = parseAndRead(document, xmlText.size(), scene);
    if (!result) throw loadFailure(result, xmlText);
}
