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
#include "compiler/list_reading.h"
#include "compiler/record_reading.h"
#include "compiler/scene_entry_reading.h"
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

using pugi::xml_node;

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

    readSceneEntries(reading, items.foundChild(H::SceneEntriesOffset), model.SceneEntries);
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
// realistic model takes less than half the text's size; one made of many tiny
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

// The parse options less the steps that find nothing to do in a text with
// these landmarks: decoding references where it holds no "&", normalising
// line ends where it holds no CR. The tree is the same, and the parse does
// not look for them. The landmarks taken before the parse read the text as
// UTF-8 bytes whatever its encoding, and an "&" or a CR is a byte of its
// own in every encoding the parse reads (UTF-8, UTF-16, UTF-32, Latin-1):
// a text without that byte holds no such character.
unsigned parseOptionsFor(unsigned options, const TextLandmarks& landmarks)
{
    if (!landmarks.holdsAmpersand) options &= ~pugi::parse_escapes;
    if (!landmarks.holdsCarriageReturn) options &= ~pugi::parse_eol;
    return options;
}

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
        const pugi::xml_parse_result result =
            xml.load_buffer_inplace(reading.text, reading.size, parseOptionsFor(parseOptions, landmarks));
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

LoadedScene::LoadedScene(std::size_t memoryCapacity) : DocumentArena(memoryCapacity) {}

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
