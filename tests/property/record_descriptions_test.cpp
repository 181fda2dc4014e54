// Every row of every record description, walked through both tools: a
// document that gives the row's field a value of its own is read and
// written by the compiler (the field's word in the record holds it, every
// other word of the record what its row says), and the decompiler prints
// the value back under the row's name. A list row is given a list of one
// item.

#include "compiler/compile_scene.h"
#include "decompiler/decompile_scene.h"
#include "scene/record_descriptions.h"
#include "scene/scene_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Where the records of one description stand in a document and in the file
// it compiles to.
template <typename Field>
struct RecordPlace {
    SceneVersion version;
    std::span<const Field> (*layout)(SceneVersion);
    // The document with one record whose element has `attributes` in its
    // start tag and holds `content`.
    std::function<std::string(const std::string& attributes, const std::string& content)> document;
    // The offset of that record in the file.
    std::function<std::uint64_t(const SceneBytes& file)> recordOffset;
    int level;  // the nesting of the record's element
};

RecordWords<HeaderField> headerOf(const SceneBytes& file)
{
    return readHeader(file, detectVersion(file));
}

RecordWords<EntryField> firstEntry(const SceneBytes& file, SceneVersion version)
{
    return file.recordAt(headerOf(file)[HeaderField::SceneEntriesOffset], entryLayout(version));
}

// A document of `layout` whose one scene entry has one model block with
// `attributes` (by default no name format), holding `inside`.
std::string withOneModelBlock(const std::string& layout, const std::string& inside,
                              const std::string& attributes = R"x( NameFormat="(null)")x")
{
    return R"(<SceneFile><Layout Type=")" + layout + R"(" NumRenderSlots="0" Version="1.2"></Layout><SceneEntries>)" +
           R"(<SceneEntry Name="e"><ModelBlocks><ModelBlock)" + attributes + ">" + inside +
           "</ModelBlock></ModelBlocks></SceneEntry></SceneEntries></SceneFile>";
}

// Word `field` of that model block in the file.
std::uint64_t wordOfTheModelBlock(const SceneBytes& file, SceneVersion version, ModelBlockField field)
{
    return file.recordAt(firstEntry(file, version)[EntryField::ModelBlocksOffset], modelBlockLayout(version))[field];
}

// That model block, in a file of `version`.
RecordPlace<ModelBlockField> modelBlockPlace(SceneVersion version)
{
    return {
        version,
        modelBlockLayout,
        [version](const std::string& attributes, const std::string& content) {
            return withOneModelBlock(std::string(versionName(version)), content, attributes);
        },
        [version](const SceneBytes& file) -> std::uint64_t {
            return firstEntry(file, version)[EntryField::ModelBlocksOffset];
        },
        4,
    };
}

// The light configuration of the one model block of the one scene entry of
// a FIFA2003 file.
const RecordPlace<LightConfigField> kLightConfigPlace{
    SceneVersion::FIFA2003,
    lightConfigLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneModelBlock("FIFA2003", "<LightConfig" + attributes + ">" + content + "</LightConfig>");
    },
    [](const SceneBytes& file) {
        return wordOfTheModelBlock(file, SceneVersion::FIFA2003, ModelBlockField::LightConfigOffset);
    },
    5,
};

// The element of a record shown as its one accessor (named `name`): the
// walk's `content`, or when the walk leaves the accessor out an empty one,
// which names no accessor. Such an element has no attributes.
std::string accessorElement(std::string_view name, const std::string& attributes, const std::string& content)
{
    EXPECT_EQ(attributes, "");
    return content.empty() ? "<" + std::string(name) + "/>" : content;
}

// The one format argument of the one model block of the one scene entry of
// a FIFA2005 file; its level is that of its list.
const RecordPlace<FormatArgumentField> kFormatArgumentPlace{
    SceneVersion::FIFA2005,
    formatArgumentLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneModelBlock("FIFA2005", "<FormatArguments>" +
                                                 accessorElement("FormatArgumentAccessor", attributes, content) +
                                                 "</FormatArguments>");
    },
    [](const SceneBytes& file) {
        return wordOfTheModelBlock(file, SceneVersion::FIFA2005, ModelBlockField::FormatArgumentsOffset);
    },
    5,
};

// The one unknown entry of a CL0405 file; its level is that of its list.
const RecordPlace<UnknownEntryField> kUnknownEntryPlace{
    SceneVersion::CL0405,
    unknownEntryLayout,
    [](const std::string& attributes, const std::string& content) {
        return R"(<SceneFile><Layout Type="CL0405" NumRenderSlots="0" Version="1.2"></Layout><UnknownEntriesCL0405>)" +
               accessorElement("UnknownAccessor", attributes, content) + "</UnknownEntriesCL0405></SceneFile>";
    },
    [](const SceneBytes& file) -> std::uint64_t { return headerOf(file)[HeaderField::UnknownEntriesOffset]; },
    1,
};

// The one layer option of the one model block of the one scene entry of a
// FIFA2005 file.
const RecordPlace<LayerOptionField> kLayerOptionPlace{
    SceneVersion::FIFA2005,
    layerOptionLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneModelBlock("FIFA2005",
                                 "<LayerOptions><LayerOption" + attributes + ">" + content + "</LayerOption></LayerOptions>");
    },
    [](const SceneBytes& file) {
        return wordOfTheModelBlock(file, SceneVersion::FIFA2005, ModelBlockField::LayerOptionsOffset);
    },
    6,
};

// The one variable of the one model block of the one scene entry of a
// FIFA2004 file.
const RecordPlace<VariableField> kVariablePlace{
    SceneVersion::FIFA2004,
    variableLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneModelBlock("FIFA2004", "<Variables><Variable" + attributes + ">" + content + "</Variable></Variables>");
    },
    [](const SceneBytes& file) {
        return wordOfTheModelBlock(file, SceneVersion::FIFA2004, ModelBlockField::VariablesOffset);
    },
    6,
};

// A FIFA2004 document whose one scene entry has one texture block, with
// `attributes` and `content`.
std::string withOneTexBlock(const std::string& attributes, const std::string& content)
{
    return R"(<SceneFile><Layout Type="FIFA2004" NumRenderSlots="0" Version="1.2"></Layout><SceneEntries>)"
           R"(<SceneEntry Name="e"><TexBlocks><TexBlock)" +
           attributes + ">" + content + "</TexBlock></TexBlocks></SceneEntry></SceneEntries></SceneFile>";
}

// Word `field` of that texture block in the file.
std::uint64_t wordOfTheTexBlock(const SceneBytes& file, TexBlockField field)
{
    const SceneVersion version = SceneVersion::FIFA2004;
    return file.recordAt(firstEntry(file, version)[EntryField::TexBlocksOffset], texBlockLayout(version))[field];
}

// That texture block.
const RecordPlace<TexBlockField> kTexBlockPlace{
    SceneVersion::FIFA2004,
    texBlockLayout,
    withOneTexBlock,
    [](const SceneBytes& file) -> std::uint64_t {
        return firstEntry(file, SceneVersion::FIFA2004)[EntryField::TexBlocksOffset];
    },
    4,
};

// The one texture assignment of that texture block.
const RecordPlace<AssignmentField> kTextureAssignmentPlace{
    SceneVersion::FIFA2004,
    assignmentLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneTexBlock(R"( Name="t")", "<TextureAssignments><TextureAssignment" + attributes + ">" + content +
                                                   "</TextureAssignment></TextureAssignments>");
    },
    [](const SceneBytes& file) { return wordOfTheTexBlock(file, TexBlockField::AssignmentsOffset); },
    6,
};

// The one texture of that texture block.
const RecordPlace<TextureField> kTexturePlace{
    SceneVersion::FIFA2004,
    textureLayout,
    [](const std::string& attributes, const std::string& content) {
        return withOneTexBlock(R"( Name="t")",
                               "<Textures><Texture" + attributes + ">" + content + "</Texture></Textures>");
    },
    [](const SceneBytes& file) { return wordOfTheTexBlock(file, TexBlockField::TexturesOffset); },
    6,
};

// The one debug entry of a FIFA2005 file.
const RecordPlace<DebugEntryField> kDebugEntryPlace{
    SceneVersion::FIFA2005,
    debugEntryLayout,
    [](const std::string& attributes, const std::string& content) {
        return R"(<SceneFile><Layout Type="FIFA2005" NumRenderSlots="0" Version="1.2"></Layout><DebugEntries>)"
               "<DebugEntry" + attributes + ">" + content + "</DebugEntry></DebugEntries></SceneFile>";
    },
    [](const SceneBytes& file) -> std::uint64_t { return headerOf(file)[HeaderField::DebugEntriesOffset]; },
    2,
};

// The one scene entry of a file of `version`: FIFA2004 without a pool
// name, FIFA2005 with one.
RecordPlace<EntryField> sceneEntryPlace(SceneVersion version)
{
    return {
        version,
        entryLayout,
        [version](const std::string& attributes, const std::string& content) {
            return R"(<SceneFile><Layout Type=")" + std::string(versionName(version)) +
                   R"(" NumRenderSlots="0" Version="1.2"></Layout><SceneEntries><SceneEntry)" + attributes + ">" +
                   content + "</SceneEntry></SceneEntries></SceneFile>";
        },
        [](const SceneBytes& file) -> std::uint64_t { return headerOf(file)[HeaderField::SceneEntriesOffset]; },
        2,
    };
}

std::string indentOf(int level)
{
    return std::string(4 * static_cast<std::size_t>(level), ' ');
}

// What the walk writes for a field of each kind that it gives a value, the
// word that value is stored as, and the word of a field the document
// leaves out.
struct KindOfTheWalk {
    ValueKind kind;
    std::string text;
    std::uint32_t word;
    std::uint32_t wordWhenLeftOut;
    std::string printedWhenLeftOut;
    bool wordIsOffsetOfText = false;  // the word is where the file holds the text as a string
    std::string storedText{};         // that string, where it is not the text
    std::array<std::uint32_t, 2> partWords{};  // of a point: the words of its y and z
};

const KindOfTheWalk kKinds[] = {
    {ValueKind::Accessor, "walk_accessor", 0, kNoAccessor, "NULL"},  // the one accessor: name 0 of its table
    {ValueKind::Tag, "WALK", 0x57414C4B, 0, ""},                     // 'W' << 24 | 'A' << 16 | 'L' << 8 | 'K'
    {ValueKind::Reserved, "", 0, 0, ""},
    {ValueKind::Signed, "-7", 0xFFFFFFF9, 0, "0"},
    // Outside FIFA06, where the walk puts its names, the word is the offset
    // of the name's string.
    {ValueKind::NameReference, "walk_name", 0, 0, "", true},
    {ValueKind::Offset, "walk_text", 0, 0, "", true},
    // A list type is stored as "list" and each item after a line feed.
    {ValueKind::VariableType, "list { 1,2,30 }", 0, 0, "", true, "list\n1\n2\n30"},
    // A marker's word is its row's.
    {ValueKind::Marker, "", 0, 0, ""},
    {ValueKind::Signed, "-7", 0xFFFFFFF9, 0, "0"},
    {ValueKind::Word, "", 0, 0, ""},
    {ValueKind::Float, "0.5", 0x3F000000, 0, "0"},
    // 1.5 is 0x3FC00000, -2 0xC0000000, 0.25 0x3E800000.
    {ValueKind::Point, "1.5,-2,0.25", 0x3FC00000, 0, "0,0,0", false, "", {0xC0000000, 0x3E800000}},
};

const KindOfTheWalk* walkOf(ValueKind kind)
{
    for (const KindOfTheWalk& known : kKinds) {
        if (known.kind == kind) return &known;
    }
    return nullptr;
}

// How the decompiler prints a field of `name` with the text `text`.
std::string printed(NameKind place, std::string_view name, const std::string& text, int level)
{
    const std::string element(name);
    return place == NameKind::Attribute ? " " + element + "=\"" + text + "\""
                                        : indentOf(level) + "<" + element + ">" + text + "</" + element + ">\n";
}

// A list of one item, as the walk writes it: an accessor element of the one
// accessor, or an element of the item's record with nothing in it.
template <typename Field>
std::string listOfOneItem(const FieldRow<Field>& row)
{
    const std::string container(row.name);
    const std::string item(row.items.name);
    const std::string written =
        itemsAreAccessors(row) ? "<" + item + ">walk_accessor</" + item + ">" : "<" + item + "/>";
    return "<" + container + ">" + written + "</" + container + ">";
}

// The first lines the decompiler prints of that list at nesting `level`.
template <typename Field>
std::string printedListOfOneItem(const FieldRow<Field>& row, int level)
{
    const std::string item(row.items.name);
    return indentOf(level) + "<" + std::string(row.name) + ">\n" +
           (itemsAreAccessors(row) ? printed(NameKind::Accessor, item, "walk_accessor", level + 1)
                                   : indentOf(level + 1) + "<" + item);
}

// The words of a list: its count is 1 when the walk gave the list its one
// item and 0 otherwise; its offset leads to the item (of an accessor, name 0
// of its table), which the decompiler prints, and a list left out is not
// printed.
template <typename Field>
void expectListWord(const SceneBytes& file, const std::string& document, const FieldRow<Field>& rowOfWord,
                    const FieldRow<Field>& walkedRow, std::uint32_t word, int level)
{
    if (rowOfWord.kind == ValueKind::Count) {
        EXPECT_EQ(word, rowOfWord.counted == walkedRow.field ? 1u : 0u) << "count of a list";
        return;
    }
    const std::string container = "<" + std::string(rowOfWord.name) + ">";
    if (rowOfWord.field != walkedRow.field) {
        EXPECT_EQ(document.find(container), std::string::npos) << container << " in\n" << document;
        return;
    }
    if (itemsAreAccessors(rowOfWord)) {
        EXPECT_EQ(file.wordAt(word), 0u) << "the item's accessor";
    }
    const std::string lines = printedListOfOneItem(rowOfWord, level);
    EXPECT_NE(document.find(lines), std::string::npos) << lines << " in\n" << document;
}

// The word of a record of its own: when the walk gave the record its
// element, with nothing in it, the offset of the record, whose first word
// (an accessor) names none, and the decompiler prints the element; 0 and
// no element otherwise.
template <typename Field>
void expectRecordWord(const SceneBytes& file, const std::string& document, const FieldRow<Field>& rowOfWord,
                      bool walked, std::uint32_t word, int level)
{
    const std::string element(rowOfWord.name);
    if (!walked) {
        EXPECT_EQ(word, 0u) << "a record left out";
        EXPECT_EQ(document.find("<" + element), std::string::npos) << element << " in\n" << document;
        return;
    }
    ASSERT_NE(word, 0u) << "the record's offset";
    EXPECT_EQ(file.wordAt(word), kNoAccessor) << "the record's first accessor";
    const std::string start = indentOf(level) + "<" + element + ">\n";
    EXPECT_NE(document.find(start), std::string::npos) << start << " in\n" << document;
}

// How the decompiler shows a field of `name` that is left out and shown
// only when set: not at all, neither as an attribute nor as an element.
void expectNotShown(const std::string& document, NameKind place, std::string_view name)
{
    const std::string shown =
        place == NameKind::Attribute ? " " + std::string(name) + "=\"" : "<" + std::string(name) + ">";
    EXPECT_EQ(document.find(shown), std::string::npos) << shown << " in\n" << document;
}

// Whether the walk of `row` sets a flag: it gives the row a value (the
// row is shown), and a flag sets that value.
template <typename Field>
bool setsAFlag(const FieldRow<Field>& row)
{
    return !row.name.empty() && row.setBy != Field{};
}

// The word that `rowOfWord` holds when the walk gives `walkedRow` a value
// (its walk `walk`), other than a list's: the walked field's value, of a
// walked point its parts too, of a value a flag sets the flag 1, and every
// other word what a field left out holds.
template <typename Field>
std::uint32_t expectedWord(const FieldRow<Field>& rowOfWord, const FieldRow<Field>& walkedRow,
                           const KindOfTheWalk& walkOfWord, const KindOfTheWalk* walk)
{
    if (rowOfWord.kind == ValueKind::Marker) return rowOfWord.marker;
    if (setsAFlag(walkedRow) && rowOfWord.field == walkedRow.setBy) return 1;
    if (walkedRow.kind == ValueKind::Point) {
        for (std::size_t part = 1; part < 3; ++part) {
            if (rowOfWord.field == pointPart(walkedRow.field, part)) return walk->partWords[part - 1];
        }
    }
    const bool walkedWord = rowOfWord.field == walkedRow.field && !walkedRow.name.empty();
    return walkedWord ? walkOfWord.word : walkOfWord.wordWhenLeftOut;
}

// Whether the decompiler shows the row `shown` that the walk left out
// when it gives `walkedRow` a value: always, or as a value the same flag
// sets.
template <typename Field>
bool shownWhenLeftOut(const FieldRow<Field>& shown, const FieldRow<Field>& walkedRow)
{
    return shown.shown == Shown::Always || (setsAFlag(walkedRow) && shown.setBy == walkedRow.setBy);
}

// The attributes and the content of an element in which the walk gives
// `row` a value of its own: a list of one item, an empty element of a
// record of its own, or the walk's text of the row's kind.
template <typename Field>
std::pair<std::string, std::string> walkedItems(const FieldRow<Field>& row, const KindOfTheWalk* walk)
{
    if (row.kind == ValueKind::List) return {"", listOfOneItem(row)};
    if (row.kind == ValueKind::Record) return {"", "<" + std::string(row.name) + "/>"};
    if (row.name.empty()) return {};
    const NameKind where = nameKindOf(row);
    const std::string shown = printed(where, row.name, walk->text, 0);
    return where == NameKind::Attribute ? std::pair{shown, std::string()} : std::pair{std::string(), shown};
}

// A row of a field that the layout does not hold: the compiler ignores it,
// with a warning, and the decompiler does not show it.
template <typename Field>
void expectIgnoredRow(const RecordPlace<Field>& place, const FieldRow<Field>& row)
{
    const KindOfTheWalk* walk = walkOf(row.kind);
    ASSERT_TRUE((walk != nullptr || row.kind == ValueKind::Record || row.kind == ValueKind::List) &&
                !row.name.empty())
        << "a kind the walk does not know";
    const auto [attributes, content] = walkedItems(row, walk);
    Warnings warnings;
    const std::vector<std::uint8_t> bytes = compileDocument(place.document(attributes, content), warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].message.find("is ignored in the " + std::string(versionName(place.version)) + " layout"),
              std::string::npos)
        << warnings[0].message;
    Warnings none;
    EXPECT_EQ(bytes, compileDocument(place.document("", ""), none));
    expectNotShown(decompileToText(bytes, GameModule{}), nameKindOf(row), row.name);
}

template <const auto& Description, typename Field>
void walkEveryRow(const RecordPlace<Field>& place)
{
    const std::span<const Field> layout = place.layout(place.version);
    std::size_t walked = 0;
    for (const FieldRow<Field>& row : Description) {
        SCOPED_TRACE(std::string(row.name.empty() ? "(no name)" : row.name));
        ++walked;
        if (!row.heldIn(place.version)) {
            expectIgnoredRow(place, row);
            continue;
        }
        const bool list =
            row.kind == ValueKind::List || row.kind == ValueKind::Count || row.kind == ValueKind::Record;
        const KindOfTheWalk* walk = walkOf(row.kind);
        ASSERT_TRUE(list || walk != nullptr) << "a kind the walk does not know";
        const auto [attributes, content] = walkedItems(row, walk);
        Warnings warnings;
        const std::vector<std::uint8_t> bytes = compileDocument(place.document(attributes, content), warnings);
        EXPECT_TRUE(warnings.empty());
        const SceneBytes file{bytes};
        const std::uint64_t offset = place.recordOffset(file);
        const std::string document = decompileToText(bytes, GameModule{});
        // Every word of the record, by its place in the layout: the walked
        // field's holds its value, the others what a field left out holds.
        for (std::size_t k = 0; k < layout.size(); ++k) {
            const FieldRow<Field>* rowOfWord = rowOf<Description>(layout[k]);
            ASSERT_NE(rowOfWord, nullptr) << "word " << k;
            const std::uint32_t word = file.wordAt(offset + 4 * k);
            if (rowOfWord->kind == ValueKind::List || rowOfWord->kind == ValueKind::Count) {
                expectListWord(file, document, *rowOfWord, row, word, place.level + 1);
                continue;
            }
            if (rowOfWord->kind == ValueKind::Record) {
                expectRecordWord(file, document, *rowOfWord, rowOfWord->field == row.field, word, place.level + 1);
                continue;
            }
            const KindOfTheWalk* walkOfWord = walkOf(rowOfWord->kind);
            ASSERT_NE(walkOfWord, nullptr) << "word " << k;
            // A row the document does not show is given no value.
            const bool walkedWord = rowOfWord->field == row.field && !row.name.empty();
            if (walkOfWord->wordIsOffsetOfText) {
                const std::string& stored =
                    walkOfWord->storedText.empty() ? walkOfWord->text : walkOfWord->storedText;
                EXPECT_EQ(file.stringAt(word), walkedWord ? stored : walkOfWord->printedWhenLeftOut) << "word " << k;
            } else {
                EXPECT_EQ(word, expectedWord(*rowOfWord, row, *walkOfWord, walk)) << "word " << k;
            }
            if (rowOfWord->name.empty()) continue;
            const NameKind shownAs = nameKindOf(*rowOfWord);
            if (!walkedWord && !shownWhenLeftOut(*rowOfWord, row)) {
                expectNotShown(document, shownAs, rowOfWord->name);
                continue;
            }
            const std::string line = printed(shownAs, rowOfWord->name,
                                             walkedWord ? walkOfWord->text : walkOfWord->printedWhenLeftOut,
                                             place.level + 1);
            EXPECT_NE(document.find(line), std::string::npos) << line << " in\n" << document;
        }
    }
    EXPECT_EQ(walked, std::size(Description));
}

TEST(RecordDescriptions, EveryRowOfTheLightConfigurationGoesThroughBothTools)
{
    walkEveryRow<kLightConfigDescription>(kLightConfigPlace);
}

// In each layout of its own model block: the light configuration in
// FIFA2003, the morph accessors from FIFA2005 on.
TEST(RecordDescriptions, EveryRowOfTheModelBlockGoesThroughBothToolsInEachOfItsLayouts)
{
    for (SceneVersion version : {SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005}) {
        SCOPED_TRACE(std::string(versionName(version)));
        walkEveryRow<kModelBlockDescription>(modelBlockPlace(version));
    }
}

TEST(RecordDescriptions, EveryRowOfTheTextureGoesThroughBothToolsItsListIncluded)
{
    walkEveryRow<kTextureDescription>(kTexturePlace);
}

TEST(RecordDescriptions, EveryRowOfTheTexBlockGoesThroughBothToolsItsListsIncluded)
{
    walkEveryRow<kTexBlockDescription>(kTexBlockPlace);
}

TEST(RecordDescriptions, EveryRowOfTheFormatArgumentGoesThroughBothTools)
{
    walkEveryRow<kFormatArgumentDescription>(kFormatArgumentPlace);
}

TEST(RecordDescriptions, EveryRowOfTheUnknownEntryGoesThroughBothTools)
{
    walkEveryRow<kUnknownEntryDescription>(kUnknownEntryPlace);
}

TEST(RecordDescriptions, EveryRowOfTheLayerOptionGoesThroughBothTools)
{
    walkEveryRow<kLayerOptionDescription>(kLayerOptionPlace);
}

TEST(RecordDescriptions, EveryRowOfTheVariableGoesThroughBothTools)
{
    walkEveryRow<kVariableDescription>(kVariablePlace);
}

// Without a pool name (FIFA2004), where a PoolName is ignored and not
// shown, and with one (FIFA2005), shown even when empty; the bounds, each
// with the other shown once HasBounds is set; the accessors, shown only
// when they name one; and both lists.
TEST(RecordDescriptions, EveryRowOfTheSceneEntryGoesThroughBothToolsInEachEntryLayout)
{
    for (SceneVersion version : {SceneVersion::FIFA2004, SceneVersion::FIFA2005}) {
        SCOPED_TRACE(std::string(versionName(version)));
        walkEveryRow<kSceneEntryDescription>(sceneEntryPlace(version));
    }
}

TEST(RecordDescriptions, EveryRowOfTheDebugEntryGoesThroughBothTools)
{
    walkEveryRow<kDebugEntryDescription>(kDebugEntryPlace);
}

// A scene call shows one of its rows: the row of its kind, a TargetEntry
// naming the second of two entries (kind 0, target its index), or the row
// of its target, a CallbackAccessor (kind 1, target the one accessor's
// name 0).
TEST(RecordDescriptions, EachRowOfTheSceneCallGoesThroughBothToolsAsTheCallsOneName)
{
    struct ShownCall {
        SceneCallField row;
        std::string text;
        std::uint32_t kindWord;
        std::uint32_t targetWord;
    };
    const ShownCall calls[] = {
        {SceneCallField::CallKind, "walk_entry", 0, 1},
        {SceneCallField::CallTarget, "walk_accessor", 1, 0},
    };
    for (const ShownCall& call : calls) {
        const FieldRow<SceneCallField>& row = *rowOf<kSceneCallDescription>(call.row);
        SCOPED_TRACE(std::string(row.name));
        const NameKind where = nameKindOf(row);
        const std::string shown = printed(where, row.name, call.text, 0);
        const std::string element = where == NameKind::Attribute ? "<SceneCall" + shown + "/>"
                                                                  : "<SceneCall>" + shown + "</SceneCall>";
        Warnings warnings;
        const std::vector<std::uint8_t> bytes = compileDocument(
            R"(<SceneFile><Layout Type="FIFA2004" NumRenderSlots="0" Version="1.2"></Layout><SceneEntries>)"
            R"(<SceneEntry Name="other"/><SceneEntry Name="walk_entry"/></SceneEntries><SceneCalls>)" +
                element + "</SceneCalls></SceneFile>",
            warnings);
        EXPECT_TRUE(warnings.empty());
        const SceneBytes file{bytes};
        const auto record = file.recordAt(headerOf(file)[HeaderField::SceneCallsOffset],
                                          sceneCallLayout(SceneVersion::FIFA2004));
        EXPECT_EQ(record[SceneCallField::CallKind], call.kindWord);
        EXPECT_EQ(record[SceneCallField::CallTarget], call.targetWord);
        const std::string document = decompileToText(bytes, GameModule{});
        EXPECT_NE(document.find(printed(where, row.name, call.text, 3)), std::string::npos) << document;
    }
}

// The header of a file of `version`, shown as the root element: its words
// follow the magic and the layout's signature. The document's Layout gives
// NumRenderSlots 3.
RecordPlace<HeaderField> headerPlace(SceneVersion version)
{
    return {
        version,
        headerLayout,
        [version](const std::string& attributes, const std::string& content) {
            return "<SceneFile" + attributes + R"(><Layout Type=")" + std::string(versionName(version)) +
                   R"(" NumRenderSlots="3" Version="1.2"></Layout>)" + content + "</SceneFile>";
        },
        [version](const SceneBytes&) -> std::uint64_t {
            return headerSize(version) - recordSize(headerLayout(version));
        },
        0,
    };
}

// The words of the header when the walk gives the list of `walkedRow` its
// one item (none when `walkedRow` is the Layout's row): that list's count
// is 1 and its offset leads to the item, which the decompiler prints, the
// other lists are empty and not printed; NumRenderSlots holds the Layout's,
// the end marker its word, a reserved word 0. (The words of the name
// tables are the tables'.) The decompiler shows the root and its Layout
// with the layout's Type, the NumRenderSlots and the Version.
void expectHeaderWords(const RecordPlace<HeaderField>& place, const FieldRow<HeaderField>& walkedRow)
{
    const std::string content = walkedRow.kind == ValueKind::List ? listOfOneItem(walkedRow) : "";
    Warnings warnings;
    const std::vector<std::uint8_t> bytes = compileDocument(place.document("", content), warnings);
    EXPECT_TRUE(warnings.empty());
    const SceneBytes file{bytes};
    const std::string document = decompileToText(bytes, GameModule{});
    const std::span<const HeaderField> layout = place.layout(place.version);
    const std::uint64_t offset = place.recordOffset(file);
    for (std::size_t k = 0; k < layout.size(); ++k) {
        const FieldRow<HeaderField>* rowOfWord = rowOf<kHeaderDescription>(layout[k]);
        ASSERT_NE(rowOfWord, nullptr) << "word " << k;
        const std::uint32_t word = file.wordAt(offset + 4 * k);
        switch (rowOfWord->kind) {
        case ValueKind::List:
        case ValueKind::Count: expectListWord(file, document, *rowOfWord, walkedRow, word, 1); break;
        case ValueKind::Word: EXPECT_EQ(word, 3u) << "NumRenderSlots"; break;
        case ValueKind::Marker: EXPECT_EQ(word, rowOfWord->marker) << "word " << k; break;
        case ValueKind::Reserved: EXPECT_EQ(word, 0u) << "word " << k; break;
        case ValueKind::Offset: break;
        default: ADD_FAILURE() << "word " << k << " of a kind the header does not hold";
        }
    }
    const FieldRow<HeaderField>& layoutRow = *rowOf<kHeaderDescription>(HeaderField::Layout);
    const std::string shownLayout =
        "<" + std::string(rowOf<kDocumentDescription>(DocumentField::SceneFile)->name) + ">\n" + indentOf(1) + "<" +
        std::string(layoutRow.name) +
        printed(NameKind::Attribute, rowOf<kLayoutDescription>(LayoutField::Type)->name,
                std::string(versionName(place.version)), 0) +
        printed(NameKind::Attribute, rowOf<kLayoutDescription>(LayoutField::NumRenderSlots)->name, "3", 0) +
        printed(NameKind::Attribute, rowOf<kLayoutDescription>(LayoutField::Version)->name, "1.2", 0) + ">";
    EXPECT_EQ(document.rfind(shownLayout, 0), 0u) << shownLayout << " at the start of\n" << document;
}

// In each layout: every list of the root given one item, and none; the
// unknown entries, outside CL0405, ignored and not shown.
TEST(RecordDescriptions, EveryRowOfTheHeaderGoesThroughBothToolsInEachLayout)
{
    for (SceneVersion version : kAllSceneVersions) {
        SCOPED_TRACE(std::string(versionName(version)));
        const RecordPlace<HeaderField> place = headerPlace(version);
        std::size_t walked = 0;
        for (const FieldRow<HeaderField>& row : kHeaderDescription) {
            SCOPED_TRACE(std::string(row.name.empty() ? "(no name)" : row.name));
            if (row.kind != ValueKind::List) continue;
            ++walked;
            if (row.heldIn(version)) {
                expectHeaderWords(place, row);
            } else if (hasAccessorNameTable(version)) {
                // (A FIFA06 accessor is a number, which the walk's accessor
                // is not: its reader would warn about that as well.)
                expectIgnoredRow(place, row);
            }
        }
        EXPECT_EQ(walked, 4u);
        expectHeaderWords(place, *rowOf<kHeaderDescription>(HeaderField::Layout));
    }
}

TEST(RecordDescriptions, EveryRowOfTheTextureAssignmentGoesThroughBothTools)
{
    walkEveryRow<kTextureAssignmentDescription>(kTextureAssignmentPlace);
}

}  // namespace
