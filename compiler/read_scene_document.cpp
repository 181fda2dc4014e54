#include "read_scene_document.h"

#include "conversion_failure.h"
#include "text_helpers.h"
#include "text_position.h"
#include "value_syntax.h"
#include "whole_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string_view>
#include <type_traits>

namespace {

using pugi::xml_attribute;
using pugi::xml_node;

// What every part of reading one document needs to know.
struct ModelReading {
    SceneVersion version = SceneVersion::None;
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

std::string_view textOf(xml_attribute attribute)
{
    return attribute.value();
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
    TextNumbering& texts = *reading.accessorTexts;
    return texts.texts()[texts.numberOf(text)];
}

// The items named `itemName` among the children of `container`, in document
// order, each read by `readItem`: either it returns the item, or (for the
// large records) it fills in a fresh one in place at the end of `items`.
template <typename Item, typename ReadItem>
void readItems(const ModelReading& reading, xml_node container, std::string_view itemName, std::vector<Item>& items,
               ReadItem readItem)
{
    const auto isItem = [itemName](xml_node node) { return node.name() == itemName; };
    std::size_t count = 0;
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) count += isItem(item) ? 1 : 0;
    items.reserve(count);
    adviseHugePages(items.data(), items.capacity() * sizeof(Item));
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) {
        if (!isItem(item)) continue;
        if constexpr (std::is_invocable_v<ReadItem, const ModelReading&, xml_node, Item&>) {
            readItem(reading, item, items.emplace_back());
        } else {
            items.push_back(readItem(reading, item));
        }
    }
}

void readFormatArguments(const ModelReading& reading, xml_node container, std::vector<std::string_view>& arguments)
{
    readItems(reading, container, "FormatArgumentAccessor", arguments, accessorText);
}

Texture readTexture(const ModelReading& reading, xml_node node)
{
    Texture texture;
    texture.NameFormat = node.attribute("NameFormat").value();
    readFormatArguments(reading, node.child("FormatArguments"), texture.FormatArguments);
    return texture;
}

TextureAssignment readTextureAssignment(const ModelReading& reading, xml_node node)
{
    return {node.attribute("TargetTag").value(), accessorText(reading, node.child("SourceTagAccessor"))};
}

void readTexBlock(const ModelReading& reading, xml_node node, TexBlock& block)
{
    block.Name = node.attribute("Name").value();
    const auto [textures, assignments] = firstChildren(node, std::array<std::string_view, 2>{
                                                                 "Textures", "TextureAssignments"});
    readItems(reading, textures, "Texture", block.Textures, readTexture);
    readItems(reading, assignments, "TextureAssignment", block.TextureAssignments, readTextureAssignment);
}

LayerOption readLayerOption(const ModelReading& reading, xml_node node)
{
    LayerOption option;
    option.LayerName = node.attribute("LayerName").value();
    option.LayerStateAccessor = accessorText(reading, node.child("LayerStateAccessor"));
    return option;
}

Variable readVariable(const ModelReading& reading, xml_node node)
{
    Variable variable;
    variable.Name = node.attribute("Name").value();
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
    block.NameFormat = textOf(nameFormat);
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
    if (hasPoolName(reading.version)) entry.PoolName = textOf(poolName);
    entry.Name = textOf(name);
    readItems(reading, texBlocks, "TexBlock", entry.TexBlocks, readTexBlock);
    readItems(reading, modelBlocks, "ModelBlock", entry.ModelBlocks, readModelBlock);
}

// A call names an entry when it has a TargetEntry attribute, even an empty
// one; otherwise it calls its CallbackAccessor.
SceneCall readSceneCall(const ModelReading& reading, xml_node node)
{
    SceneCall call;
    if (const xml_attribute target = node.attribute("TargetEntry")) {
        call.TargetEntry = target.value();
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
    entry.VarName = textOf(varName);
    entry.LayerName = textOf(layerName);
    entry.VarType = textOf(varType);
    entry.ValueAccessor = accessorText(reading, node.child("ValueAccessor"));
    return entry;
}

ConversionFailure loadFailure(const pugi::xml_parse_result& result, std::string_view original)
{
    const TextPosition position = textPosition(original, result.encoding, static_cast<std::size_t>(result.offset));
    return ConversionFailure(result.description(), locationText(position));
}

MappedBlock allocateText(std::size_t size)
{
    return mapBlock(size + 1);
}

constexpr std::size_t kTreeArenaPerTextByte = 16;
constexpr std::size_t kTreeArenaBase = std::size_t{1} << 20;

bool pointsInto(const char* pointer, const char* begin, std::size_t size)
{
    const std::less<const char*> before;
    return !before(pointer, begin) && before(pointer, begin + size);
}

// Parses scene.text in place and reads the model. The tree is released
// afterwards when the model's texts lie in scene.text; when the document
// was converted from another encoding they lie in the tree, and scene.text
// is released instead.
pugi::xml_parse_result loadAndRead(SceneDocument& scene, std::size_t size)
{
    // The tree takes a few times the text's size at most; only what it uses
    // becomes memory.
    scene.treeMemory.emplace(kTreeArenaPerTextByte * size + kTreeArenaBase);
    const pugi::xml_parse_result result = scene.xml.load_buffer_inplace(scene.text.get(), size);
    if (!result) return result;
    scene.version = readSceneModel(scene.xml, scene.model, scene.accessorTexts);

    if (pointsInto(scene.xml.document_element().name(), scene.text.get(), size)) {
        scene.xml.reset();
        const bool overflowed = scene.treeMemory->overflowed();
        scene.treeMemory.reset();
#ifdef __GLIBC__
        if (overflowed) ::malloc_trim(0);  // hand the tree's many small pages back at once
#endif
    } else {
        scene.text.reset();
    }
    return result;
}

}  // namespace

void readSceneDocument(const std::filesystem::path& input, SceneDocument& scene)
{
    const std::size_t size = readWholeFile(input, [&](std::size_t fileSize) {
        scene.text = allocateText(fileSize);
        return scene.text.get();
    });
    const pugi::xml_parse_result result = loadAndRead(scene, size);
    if (!result) {
        // Loading changed the text in place; read it again for the position
        // (a pipe cannot be read again, and its errors are placed at 1:1).
        scene.xml.reset();
        scene.text.reset();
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
    scene.text = allocateText(xmlText.size());
    std::copy(xmlText.begin(), xmlText.end(), scene.text.get());
    const pugi::xml_parse_result result = loadAndRead(scene, xmlText.size());
    if (!result) throw loadFailure(result, xmlText);
}

SceneVersion readSceneModel(const pugi::xml_document& xml, SceneModel& model, TextNumbering& accessorTexts)
{
    model = SceneModel{};
    const xml_node root = xml.child("SceneFile");
    const auto [layout, sceneEntries, sceneCalls, unknownEntries, debugEntries] =
        firstChildren(root, std::array<std::string_view, 5>{"Layout", "SceneEntries", "SceneCalls",
                                                            "UnknownEntriesCL0405", "DebugEntries"});
    SceneVersion version = SceneVersion::None;
    if (layout) {
        version = versionFromTypeText(layout.attribute("Type").value());
        model.NumRenderSlots = integerOf(layout.attribute("NumRenderSlots"));
    }
    if (version == SceneVersion::None) return version;

    ModelReading reading;
    reading.version = version;
    reading.accessorTexts = &accessorTexts;
    readItems(reading, sceneEntries, "SceneEntry", model.SceneEntries, readSceneEntry);
    readItems(reading, sceneCalls, "SceneCall", model.SceneCalls, readSceneCall);
    readItems(reading, unknownEntries, "UnknownAccessor", model.UnknownAccessors, accessorText);
    readItems(reading, debugEntries, "DebugEntry", model.DebugEntries, readDebugEntry);
    return version;
}
