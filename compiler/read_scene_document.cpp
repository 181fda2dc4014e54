#include "compiler/read_scene_document.h"

#include "common/conversion_failure.h"
#include "common/whole_file.h"
#include "compiler/accessor_reading.h"
#include "compiler/attribute_values.h"
#include "compiler/call_targets.h"
#include "compiler/document_findings.h"
#include "compiler/document_layout.h"
#include "compiler/document_memory.h"
#include "compiler/element_reading.h"
#include "compiler/record_reading.h"
#include "compiler/text_landmarks.h"
#include "compiler/text_position.h"
#include "compiler/xml_tree_memory.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"
#include "scene/scene_magic.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using pugi::xml_attribute;
using pugi::xml_node;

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
    return {.FormatArguments = newList<FormatArgument>(reading),
            .LayerOptions = newList<LayerOption>(reading),
            .Variables = newList<Variable>(reading)};
}

template <>
SceneEntry newRecord(const ModelReading& reading)
{
    return {.TexBlocks = newList<TexBlock>(reading), .ModelBlocks = newList<ModelBlock>(reading)};
}

// A new record of a kind filled in place, made where the list puts it: the
// list constructs the record from this, which converts to a new record, so
// that no record is moved there.
template <typename Record>
struct RecordMadeInPlace {
    const ModelReading& reading;
    operator Record() const { return newRecord<Record>(reading); }
};

// The items named `itemName` among the children of `container` (none when
// there is no container), in document order, each read by `readItem`:
// either it returns the item, or (for the large records) it fills in a new
// one in place at the end of `items`. `items` is a new list in the model's
// memory. Anything else in the container is warned about, in the one walk
// of it that finds the items; they are read after it.
template <typename Item, typename ReadItem>
void readItems(const ModelReading& reading, const xml_node* container, std::string_view itemName, List<Item>& items,
               ReadItem readItem)
{
    if (!container) return;
    std::vector<xml_node>& found = *reading.listItems;
    const std::size_t first = found.size();
    findListItems(reading, *container, itemName, found);
    const std::size_t end = found.size();
    items.reserve(end - first);
    for (std::size_t k = first; k < end; ++k) {
        const xml_node item = found[k];  // a list inside the item adds to `found`
        if constexpr (std::is_invocable_v<ReadItem, const ModelReading&, xml_node, Item&>) {
            readItem(reading, item, items.emplace_back(RecordMadeInPlace<Item>{reading}));
        } else {
            items.push_back(readItem(reading, item));
        }
    }
    found.resize(first);
}

// The items of the list `ListField` of an element read through
// `Description` whose counts the model keeps as its lists' sizes: its
// container among the element's `found` items, its items named as the
// list's row says.
template <const auto& Description, auto ListField, typename Found, typename Item, typename ReadItem>
void readListOf(const ModelReading& reading, const Found& found, List<Item>& items, ReadItem readItem)
{
    readItems(reading, found.foundChild(ListField), listRowOf<Description>(ListField).items.name, items, readItem);
}

// The items of the list `ListField` of a record read through `Description`:
// its container among the record's `found` items, its items named as the
// list's row says, each read by `readItem` (as readItems reads them); the
// list's count in `record` is the number of its items.
template <const auto& Description, auto ListField, typename Found, typename Field, typename Item, typename ReadItem>
void readListField(const ModelReading& reading, const Found& found, RecordValues<Field>& record, List<Item>& items,
                   ReadItem readItem)
{
    constexpr auto& row = listRowOf<Description>(ListField);
    readItems(reading, found.foundChild(ListField), row.items.name, items, readItem);
    record[countRowOf<Description>(ListField).field].word = static_cast<std::uint32_t>(items.size());
}

// The same of a list whose items are records of `ItemDescription`, each
// read by the generic reader: an accessor element, or an element of the
// item's names, as the list's row says.
template <const auto& Description, auto ListField, const auto& ItemDescription, typename Found, typename Field,
          typename Item>
void readRecordList(const ModelReading& reading, const Found& found, RecordValues<Field>& record, List<Item>& items)
{
    constexpr auto& row = listRowOf<Description>(ListField);
    if constexpr (itemsAreAccessors(row)) {
        readListField<Description, ListField>(reading, found, record, items,
                                              recordOfAccessorElement<ItemDescription>);
    } else {
        static_assert(row.items.names.rows.data() == kDescriptionNames<ItemDescription>.rows.data(),
                      "the items the list's row names");
        readListField<Description, ListField>(reading, found, record, items, recordOfElement<ItemDescription>);
    }
}

// The record of its own `RecordField` of a record read through
// `Description`, a record of `ItemDescription` read by the generic reader
// from its element among the record's `found` items; whether there is one,
// an element of it in a layout that holds it.
template <const auto& Description, auto RecordField, const auto& ItemDescription, typename Found, typename ItemField>
bool readRecordOfItsOwn(const ModelReading& reading, const Found& found, RecordValues<ItemField>& record)
{
    constexpr auto& row = *rowOf<Description>(RecordField);
    static_assert(row.kind == ValueKind::Record &&
                      row.items.names.rows.data() == kDescriptionNames<ItemDescription>.rows.data(),
                  "the record the row names");
    const xml_node* element = found.foundChild(RecordField);
    if (!element || (row.heldIn != inEveryLayout && !row.heldIn(reading.version))) return false;
    readRecord<ItemDescription>(reading, *element, record);
    return true;
}

Texture readTexture(const ModelReading& reading, xml_node node)
{
    Texture texture{.FormatArguments = newList<FormatArgument>(reading)};
    const auto found = readRecord<kTextureDescription>(reading, node, texture.fields);
    readRecordList<kTextureDescription, TextureField::FormatArgumentsOffset, kFormatArgumentDescription>(
        reading, found, texture.fields, texture.FormatArguments);
    return texture;
}

void readTexBlock(const ModelReading& reading, xml_node node, TexBlock& block)
{
    const auto found = readRecord<kTexBlockDescription>(reading, node, block.fields);
    readListField<kTexBlockDescription, TexBlockField::TexturesOffset>(reading, found, block.fields, block.Textures,
                                                                        readTexture);
    readRecordList<kTexBlockDescription, TexBlockField::AssignmentsOffset, kTextureAssignmentDescription>(
        reading, found, block.fields, block.TextureAssignments);
}

void readModelBlock(const ModelReading& reading, xml_node node, ModelBlock& block)
{
    using M = ModelBlockField;
    const auto found = readRecord<kModelBlockDescription>(reading, node, block.fields);
    readRecordList<kModelBlockDescription, M::FormatArgumentsOffset, kFormatArgumentDescription>(
        reading, found, block.fields, block.FormatArguments);
    readRecordList<kModelBlockDescription, M::LayerOptionsOffset, kLayerOptionDescription>(reading, found, block.fields,
                                                                                          block.LayerOptions);
    readRecordList<kModelBlockDescription, M::VariablesOffset, kVariableDescription>(reading, found, block.fields,
                                                                                    block.Variables);
    block.HasLightConfig = readRecordOfItsOwn<kModelBlockDescription, M::LightConfigOffset, kLightConfigDescription>(
        reading, found, block.LightConfig);
}

void readSceneEntry(const ModelReading& reading, xml_node node, SceneEntry& entry)
{
    const auto found = readRecord<kSceneEntryDescription>(reading, node, entry.fields);
    readBounds(reading, found.attribute(EntryField::BoundingCenterX), found.attribute(EntryField::BoundingRadius),
               entry.fields);
    readListField<kSceneEntryDescription, EntryField::TexBlocksOffset>(reading, found, entry.fields, entry.TexBlocks,
                                                                      readTexBlock);
    readListField<kSceneEntryDescription, EntryField::ModelBlocksOffset>(reading, found, entry.fields,
                                                                        entry.ModelBlocks, readModelBlock);
}

// Reads a loaded document into `scene`, noting in `findings` what departs
// from the text, placed by the `landmarks` of its original text. A UTF-8
// document was parsed in place, in the scene's memory, so that the model's
// texts can view it; one in another encoding was parsed in a converted copy
// that goes with its tree, so its texts are copied.
void readSceneModel(const pugi::xml_document& xml, pugi::xml_encoding encoding, const TextLandmarks& landmarks,
                    LoadedScene& scene, DocumentFindings& findings)
{
    SceneModel& model = scene.model;
    std::vector<xml_node> listItems;
    ModelReading reading{.memory = &scene.memory,
                         .copies = encoding == pugi::encoding_utf8 ? nullptr : &scene.texts,
                         .accessorTexts = &scene.accessorTexts,
                         .findings = &findings,
                         .landmarks = &landmarks,
                         .listItems = &listItems};
    if (const xml_node first = xml.document_element(); first && first.offset_debug() >= 0) {
        reading.parsedText = first.name() - first.offset_debug();
    }

    const auto top = fieldItemsOf<kDocumentDescription>(reading, xml);
    const xml_node root = top.child(DocumentField::SceneFile);
    xml_node layout;
    scene.version = layoutOf(reading, xml, root, layout);
    if (scene.version == SceneVersion::None) return;
    reading.version = scene.version;

    using H = HeaderField;
    const auto items = fieldItemsOf<kHeaderDescription>(reading, root);
    const auto layoutItems = fieldItemsOf<kLayoutDescription>(reading, layout);
    model.NumRenderSlots = integerOf(reading, layoutItems.attribute(LayoutField::NumRenderSlots));

    readListOf<kHeaderDescription, H::SceneEntriesOffset>(reading, items, model.SceneEntries, readSceneEntry);
    std::vector<CalledEntry> calledEntries;
    reading.calledEntries = &calledEntries;
    readListOf<kHeaderDescription, H::SceneCallsOffset>(reading, items, model.SceneCalls,
                                                        recordOfElement<kSceneCallDescription>);
    readListOf<kHeaderDescription, H::UnknownEntriesOffset>(reading, items, model.UnknownEntries,
                                                            recordOfAccessorElement<kUnknownEntryDescription>);
    readListOf<kHeaderDescription, H::DebugEntriesOffset>(reading, items, model.DebugEntries,
                                                          recordOfElement<kDebugEntryDescription>);
    checkCallTargets(reading, model, calledEntries);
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
// the scene; appends to `warnings` what departs from the text, placed in
// the original text by what was kept of it before the parse (a UTF-8 text
// is changed in place; one in another encoding is converted and stays as
// it was). The tree is gone on return.
void parseAndRead(SceneBeingRead& reading, unsigned parseOptions, Warnings& warnings)
{
    const std::string_view original(reading.text, reading.size);
    TextLandmarks landmarks = landmarksOf(original, pugi::encoding_utf8);
    DocumentFindings findings;
    {
        DocumentMemory treeMemory(kTreeMemoryPerTextByte * reading.size + kTreeMemoryBase);
        const XmlTreeMemory treeMemoryInUse(treeMemory);
        pugi::xml_document xml;
        const pugi::xml_parse_result result = xml.load_buffer_inplace(reading.text, reading.size, parseOptions);
        if (result.encoding != pugi::encoding_utf8) landmarks = landmarksOf(original, result.encoding);
        if (!result) {
            throw ConversionFailure(result.description(),
                                    locationText(positionAt(landmarks, static_cast<std::size_t>(result.offset))));
        }
        readSceneModel(xml, result.encoding, landmarks, *reading.scene, findings);
    }
    if (!findings.empty()) reportFindings(findings, landmarks, warnings);
}

// Refuses a binary scene file before the XML library makes "no document
// element" of it.
void requireNotSceneFile(std::string_view text)
{
    if (beginsWithSceneMagic({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) {
        throw ConversionFailure("this is a binary scene file; Kelpdump decompiles it");
    }
}

}  // namespace

LoadedScene::LoadedScene(std::size_t memoryCapacity)
    : DocumentArena(memoryCapacity),
      model{.SceneEntries = List<SceneEntry>(&memory),
            .SceneCalls = List<SceneCall>(&memory),
            .DebugEntries = List<DebugEntry>(&memory),
            .UnknownEntries = List<UnknownEntry>(&memory)}
{
}

std::unique_ptr<LoadedScene> readSceneDocument(const std::filesystem::path& input, Warnings& warnings)
{
    SceneBeingRead reading;
    reading.size = readWholeFile(input, [&](std::size_t fileSize) { return reading.allocate(fileSize); });
    requireNotSceneFile({reading.text, reading.size});
    parseAndRead(reading, kSceneParseOptions, warnings);
    return std::move(reading.scene);
}

std::unique_ptr<LoadedScene> readSceneDocument(std::string_view xmlText, Warnings& warnings, unsigned parseOptions)
{
    requireNotSceneFile(xmlText);
    SceneBeingRead reading;
    std::copy(xmlText.begin(), xmlText.end(), reading.allocate(xmlText.size()));
    parseAndRead(reading, parseOptions, warnings);
    return std::move(reading.scene);
}
