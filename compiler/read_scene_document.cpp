#include "read_scene_document.h"

#include "conversion_failure.h"
#include "text_helpers.h"
#include "text_position.h"
#include "value_syntax.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pugi::xml_node;

std::string_view attributeText(xml_node node, const char* name)
{
    return node.attribute(name).value();
}

std::uint32_t integerAttribute(xml_node node, const char* name)
{
    return toUnsignedInteger(attributeText(node, name));
}

// The text of an accessor element: its first text or CDATA child, empty
// (the null accessor) when there is none or the element is absent.
std::string_view accessorText(xml_node node, const char* name)
{
    return node.child(name).child_value();
}

// The items named `itemName` of the first `containerName` child of
// `parent`, in document order, each read by `readItem`.
template <typename Item, typename ReadItem>
void readItems(xml_node parent, const char* containerName, const char* itemName, std::vector<Item>& items,
               ReadItem readItem)
{
    const xml_node container = parent.child(containerName);
    std::size_t count = 0;
    for (xml_node item = container.child(itemName); item; item = item.next_sibling(itemName)) ++count;
    items.reserve(count);
    for (xml_node item = container.child(itemName); item; item = item.next_sibling(itemName)) {
        items.push_back(readItem(item));
    }
}

std::string_view readAccessorItem(xml_node item)
{
    return item.child_value();
}

void readFormatArguments(xml_node parent, std::vector<std::string_view>& arguments)
{
    readItems(parent, "FormatArguments", "FormatArgumentAccessor", arguments, readAccessorItem);
}

Texture readTexture(xml_node node)
{
    Texture texture;
    texture.NameFormat = attributeText(node, "NameFormat");
    readFormatArguments(node, texture.FormatArguments);
    return texture;
}

TextureAssignment readTextureAssignment(xml_node node)
{
    return {attributeText(node, "TargetTag"), accessorText(node, "SourceTagAccessor")};
}

TexBlock readTexBlock(xml_node node)
{
    TexBlock block;
    block.Name = attributeText(node, "Name");
    readItems(node, "Textures", "Texture", block.Textures, readTexture);
    readItems(node, "TextureAssignments", "TextureAssignment", block.TextureAssignments, readTextureAssignment);
    return block;
}

LayerOption readLayerOption(xml_node node)
{
    LayerOption option;
    option.LayerName = attributeText(node, "LayerName");
    option.LayerStateAccessor = accessorText(node, "LayerStateAccessor");
    return option;
}

Variable readVariable(xml_node node)
{
    Variable variable;
    variable.Name = attributeText(node, "Name");
    variable.ValueAccessor = accessorText(node, "ValueAccessor");
    return variable;
}

ModelBlock readModelBlock(xml_node node, SceneVersion version)
{
    ModelBlock block;
    block.NameFormat = attributeText(node, "NameFormat");
    block.RenderSlot = integerAttribute(node, "RenderSlot");
    block.Order = integerAttribute(node, "Order");
    block.LevelOfDetail = integerAttribute(node, "LevelOfDetail");
    block.NearClipAccessor = accessorText(node, "NearClipAccessor");
    block.FarClipAccessor = accessorText(node, "FarClipAccessor");
    if (hasMorphAccessors(version)) {
        block.MorphWeightsAccessor = accessorText(node, "MorphWeightsAccessor");
        block.MorphWeightsCountAccessor = accessorText(node, "MorphWeightsCountAccessor");
    }
    block.ModelTransformAccessor = accessorText(node, "ModelTransformAccessor");
    block.ModelDrawStatusAccessor = accessorText(node, "ModelDrawStatusAccessor");
    block.ModelColorAccessor = accessorText(node, "ModelColorAccessor");
    readFormatArguments(node, block.FormatArguments);
    readItems(node, "LayerOptions", "LayerOption", block.LayerOptions, readLayerOption);
    readItems(node, "Variables", "Variable", block.Variables, readVariable);
    const xml_node light = node.child("LightConfig");
    if (hasLightConfig(version) && light) {
        block.HasLightConfig = true;
        block.LightConfig = {accessorText(light, "Set1Accessor"), accessorText(light, "Set2Accessor"),
                             accessorText(light, "InterpolateAccessor")};
    }
    return block;
}

// The bounding sphere: there is one when the center splits into three
// parts, or when a radius is given at all (even empty).
void readBounds(xml_node node, SceneEntry& entry)
{
    const pugi::xml_attribute center = node.attribute("BoundingCenter");
    const pugi::xml_attribute radius = node.attribute("BoundingRadius");
    bool centerRead = false;
    if (center) {
        if (const std::optional<std::array<float, 3>> point = toPoint(center.value())) {
            entry.BoundingCenter = *point;
            centerRead = true;
        }
    }
    entry.BoundingRadius = radius ? radius.as_float() : 0.0f;  // strtod, narrowed to float
    entry.HasBounds = centerRead || radius;
}

SceneEntry readSceneEntry(xml_node node, SceneVersion version)
{
    SceneEntry entry;
    entry.ObjectIdAccessor = accessorText(node, "ObjectIdAccessor");
    entry.ObjectId = integerAttribute(node, "ObjectId");
    entry.DrawStatusAccessor = accessorText(node, "DrawStatusAccessor");
    entry.PoseAccessor = accessorText(node, "PoseAccessor");
    entry.TransformAccessor = accessorText(node, "TransformAccessor");
    readBounds(node, entry);
    entry.KValueAccessor = accessorText(node, "KValueAccessor");
    entry.InitAccessor = accessorText(node, "InitAccessor");
    entry.PreRenderAccessor = accessorText(node, "PreRenderAccessor");
    entry.RenderSlot = integerAttribute(node, "RenderSlot");
    entry.PurgeAccessor = accessorText(node, "PurgeAccessor");
    entry.ObjectDataAccessor = accessorText(node, "ObjectDataAccessor");
    if (hasPoolName(version)) entry.PoolName = attributeText(node, "PoolName");
    entry.Name = attributeText(node, "Name");
    readItems(node, "TexBlocks", "TexBlock", entry.TexBlocks, readTexBlock);
    readItems(node, "ModelBlocks", "ModelBlock", entry.ModelBlocks,
              [version](xml_node block) { return readModelBlock(block, version); });
    return entry;
}

// A call names an entry when it has a TargetEntry attribute, even an empty
// one; otherwise it calls its CallbackAccessor.
SceneCall readSceneCall(xml_node node)
{
    SceneCall call;
    if (const pugi::xml_attribute target = node.attribute("TargetEntry")) {
        call.TargetEntry = target.value();
    } else {
        call.CallbackAccessor = accessorText(node, "CallbackAccessor");
    }
    return call;
}

DebugEntry readDebugEntry(xml_node node)
{
    DebugEntry entry;
    entry.VarName = attributeText(node, "VarName");
    entry.LayerName = attributeText(node, "LayerName");
    entry.VarType = attributeText(node, "VarType");
    entry.ValueAccessor = accessorText(node, "ValueAccessor");
    return entry;
}

ConversionFailure loadFailure(const pugi::xml_parse_result& result, std::string_view original)
{
    const TextPosition position = textPosition(original, result.encoding, static_cast<std::size_t>(result.offset));
    return ConversionFailure(result.description(), locationText(position));
}

std::string systemReason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::unique_ptr<char[]> allocateText(std::size_t size)
{
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (!text) throw ConversionFailure("not enough memory to load the document");
    return text;
}

// The whole file, held once.
std::unique_ptr<char[]> readWholeFile(const std::filesystem::path& input, std::size_t& size)
{
    struct Descriptor {
        int value;
        ~Descriptor()
        {
            if (value >= 0) ::close(value);
        }
    };
    const Descriptor file{::open(input.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.value < 0) throw ConversionFailure(systemReason("cannot open input file"));
    struct stat status {};
    if (::fstat(file.value, &status) != 0) throw ConversionFailure(systemReason("cannot read input file"));

    const auto expected = static_cast<std::size_t>(status.st_size);
    std::unique_ptr<char[]> text = allocateText(expected);
    size = 0;
    while (size < expected) {
        const ssize_t got = ::read(file.value, text.get() + size, expected - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ConversionFailure(systemReason("cannot read input file"));
        if (got == 0) break;  // the file shrank meanwhile
        size += static_cast<std::size_t>(got);
    }
    return text;
}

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
    const pugi::xml_parse_result result = scene.xml.load_buffer_inplace(scene.text.get(), size);
    if (!result) return result;
    scene.version = readSceneModel(scene.xml, scene.model);

    if (pointsInto(scene.xml.document_element().name(), scene.text.get(), size)) {
        scene.xml.reset();
#ifdef __GLIBC__
        ::malloc_trim(0);  // hand the tree's many small pages back at once
#endif
    } else {
        scene.text.reset();
    }
    return result;
}

}  // namespace

void readSceneDocument(const std::filesystem::path& input, SceneDocument& scene)
{
    std::size_t size = 0;
    scene.text = readWholeFile(input, size);
    const pugi::xml_parse_result result = loadAndRead(scene, size);
    if (!result) {
        // Loading changed the text in place; read it again for the position.
        scene.xml.reset();
        scene.text.reset();
        std::ifstream file(input, std::ios::binary);
        const std::string original{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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

SceneVersion readSceneModel(const pugi::xml_document& xml, SceneModel& model)
{
    model = SceneModel{};
    const xml_node root = xml.child("SceneFile");
    SceneVersion version = SceneVersion::None;
    if (const xml_node layout = root.child("Layout")) {
        version = versionFromTypeText(attributeText(layout, "Type"));
        model.NumRenderSlots = integerAttribute(layout, "NumRenderSlots");
    }
    if (version == SceneVersion::None) return version;

    readItems(root, "SceneEntries", "SceneEntry", model.SceneEntries,
              [version](xml_node entry) { return readSceneEntry(entry, version); });
    readItems(root, "SceneCalls", "SceneCall", model.SceneCalls, readSceneCall);
    readItems(root, "UnknownEntriesCL0405", "UnknownAccessor", model.UnknownAccessors, readAccessorItem);
    readItems(root, "DebugEntries", "DebugEntry", model.DebugEntries, readDebugEntry);
    return version;
}
