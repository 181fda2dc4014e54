#include "read_scene_document.h"

#include "conversion_failure.h"
#include "document_memory.h"
#include "text_helpers.h"
#include "text_position.h"
#include "value_syntax.h"
#include "whole_file.h"
#include "xml_tree_memory.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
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
    std::pmr::memory_resource* memory = nullptr;  // where the model's lists go
    TextPool* copies = nullptr;                   // where texts are copied; none when they stay in the document's text
    TextNumbering* accessorTexts = nullptr;       // one copy of each distinct accessor text
};

// A new, empty list in the model's memory. A record's lists are made so
// when the record is made, before they are read: a list read into the
// model's memory grows in place there.
template <typename Item>
List<Item> newList(const ModelReading& reading)
{
    return List<Item>(reading.memory);
}

// A default record of one of the kinds that are filled in place, its lists
// in the model's memory.
template <typename Record>
Record newRecord(const ModelReading& reading);

template <>
TexBlock newRecord(const ModelReading& reading)
{
    return {.Textures = newList<Texture>(reading), .TextureAssignments = newList<TextureAssignment>(reading)};
}

template <>
ModelBlock newRecord(const ModelReading& reading)
{
    return {.FormatArguments = newList<AccessorText>(reading),
            .LayerOptions = newList<LayerOption>(reading),
            .Variables = newList<Variable>(reading)};
}

template <>
SceneEntry newRecord(const ModelReading& reading)
{
    return {.TexBlocks = newList<TexBlock>(reading), .ModelBlocks = newList<ModelBlock>(reading)};
}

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

// The attribute's value, where it lies in the document's text, or else a
// copy.
std::string_view textOf(const ModelReading& reading, xml_attribute attribute)
{
    if (reading.copies) return reading.copies->kept(attribute.value());
    return attribute.value();
}

std::uint32_t integerOf(xml_attribute attribute)
{
    return toUnsignedInteger(attribute.value());
}

// The text of an accessor element: its first text or CDATA child, empty
// (the null accessor) when there is none or the element is absent. A text
// is numbered while its bytes are at hand, and the numbering's copy is
// returned with its number, which equal texts share.
AccessorText accessorText(const ModelReading& reading, xml_node element)
{
    const std::string_view text = element.child_value();
    if (text.empty()) return {};
    const NumberedText numbered = reading.accessorTexts->numbered(text);
    return {numbered.copy, numbered.number};
}

// The items named `itemName` among the children of `container`, in document
// order, each read by `readItem`: either it returns the item, or (for the
// large records) it fills in a new one in place at the end of `items`.
// `items` is a new list in the model's memory.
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
            readItem(reading, item, items.emplace_back(newRecord<Item>(reading)));
        } else {
            items.push_back(readItem(reading, item));
        }
    }
}

void readFormatArguments(const ModelReading& reading, xml_node container, List<AccessorText>& arguments)
{
    readItems(reading, container, "FormatArgumentAccessor", arguments, accessorText);
}

Texture readTexture(const ModelReading& reading, xml_node node)
{
    Texture texture{.FormatArguments = newList<AccessorText>(reading)};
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

// Reads a loaded document into `scene`. A UTF-8 document was parsed in
// place, in the scene's memory, so that the model's texts can view it; one
// in another encoding was parsed in a converted copy that goes with its
// tree, so its texts are copied.
void readSceneModel(const pugi::xml_document& xml, pugi::xml_encoding encoding, LoadedScene& scene)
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

    const ModelReading reading{.version = scene.version,
                               .memory = &scene.memory,
                               .copies = encoding == pugi::encoding_utf8 ? nullptr : &scene.texts,
                               .accessorTexts = &scene.accessorTexts};
    readItems(reading, sceneEntries, "SceneEntry", model.SceneEntries, readSceneEntry);
    readItems(reading, sceneCalls, "SceneCall", model.SceneCalls, readSceneCall);
    readItems(reading, unknownEntries, "UnknownAccessor", model.UnknownAccessors, accessorText);
    readItems(reading, debugEntries, "DebugEntry", model.DebugEntries, readDebugEntry);
}

// The memory of a scene read from a document of `size` bytes: the text
// itself, with the zero byte the parser puts at its end, and the model. A
// realistic model takes about half the text's size; one made of many tiny
// elements may take more, and its further lists come from the heap.
constexpr std::size_t kSceneMemoryPerTextByte = 5;
constexpr std::size_t kSceneMemoryBase = std::size_t{1} << 20;

// The memory of the element tree of a document of `size` bytes, which
// takes a few times the text's size at most; only what is used becomes
// memory.
constexpr std::size_t kTreeMemoryPerTextByte = 16;
constexpr std::size_t kTreeMemoryBase = std::size_t{1} << 20;

// A scene whose document's text has been put in its memory, to be parsed
// in place there: the model's texts are then views of the text.
struct SceneBeingRead {
    std::unique_ptr<LoadedScene> scene;
    char* text = nullptr;
    std::size_t size = 0;

    // Room for `textSize` bytes of text.
    char* allocate(std::size_t textSize)
    {
        scene = std::make_unique<LoadedScene>(kSceneMemoryPerTextByte * textSize + kSceneMemoryBase);
        text = static_cast<char*>(scene->memory.allocate(textSize + 1, 1));
        size = textSize;
        return text;
    }
};

// Parses the document's text in place and, when it loads, reads it into
// the scene; the tree is gone on return.
pugi::xml_parse_result parseAndRead(SceneBeingRead& reading, unsigned parseOptions)
{
    DocumentMemory treeMemory(kTreeMemoryPerTextByte * reading.size + kTreeMemoryBase);
    const XmlTreeMemory treeMemoryInUse(treeMemory);
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer_inplace(reading.text, reading.size, parseOptions);
    if (result) readSceneModel(xml, result.encoding, *reading.scene);
    return result;
}

ConversionFailure loadFailure(const pugi::xml_parse_result& result, std::string_view original)
{
    const TextPosition position = textPosition(original, result.encoding, static_cast<std::size_t>(result.offset));
    return ConversionFailure(result.description(), locationText(position));
}

}  // namespace

LoadedScene::LoadedScene(std::size_t memoryCapacity)
    : LoadedSceneMemory(memoryCapacity),
      texts(&memory),
      accessorTexts(&memory),
      model{.SceneEntries = List<SceneEntry>(&memory),
            .SceneCalls = List<SceneCall>(&memory),
            .DebugEntries = List<DebugEntry>(&memory),
            .UnknownAccessors = List<AccessorText>(&memory)}
{
}

std::unique_ptr<LoadedScene> readSceneDocument(const std::filesystem::path& input)
{
    SceneBeingRead reading;
    reading.size = readWholeFile(input, [&](std::size_t fileSize) { return reading.allocate(fileSize); });
    const pugi::xml_parse_result result = parseAndRead(reading, kSceneParseOptions);
    if (!result) {
        reading.scene.reset();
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
    return std::move(reading.scene);
}

std::unique_ptr<LoadedScene> readSceneDocument(std::string_view xmlText, unsigned parseOptions)
{
    SceneBeingRead reading;
    std::copy(xmlText.begin(), xmlText.end(), reading.allocate(xmlText.size()));
    const pugi::xml_parse_result result = parseAndRead(reading, parseOptions);
    if (!result) throw loadFailure(result, xmlText);
    return std::move(reading.scene);
}
