// Whole binary scene files, worked out by hand from the documents below. The
// comments give the file offset of each run of words.

#include "compiler/compile_scene.h"
#include "compiler/write_scene.h"

#include "byte_builder.h"
#include "scene_calls.h"
#include "scene/scene_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <utility>

namespace {

constexpr std::uint32_t kMagic = 0x4D534753;
constexpr std::uint32_t kHeaderEnd = 0xFEDCBA98;
constexpr std::uint32_t kEntryEnd = 0x12345678;
constexpr std::uint32_t kDebugEnd = 0x13579BDF;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

std::vector<std::uint8_t> bytesOf(const BinaryBuffer& buffer)
{
    return {buffer.bytes().begin(), buffer.bytes().end()};
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& file, std::uint32_t offset)
{
    return SceneBytes{file}.wordAt(offset);
}

// A scene entry made by hand whose fields `texts` hold those texts (its
// accessors or its names), the others nothing.
SceneEntry entryWith(std::initializer_list<std::pair<EntryField, AccessorText>> texts)
{
    SceneEntry entry;
    for (const auto& [field, text] : texts) entry.fields[field].setText(text);
    return entry;
}

TEST(WriteScene, Fifa2004SceneWithNothingButRenderSlotsIsTheHeaderAlone)
{
    const auto file = compileDocument(R"(<SceneFile><Layout Type="FIFA2004" NumRenderSlots="4" Version="1.2"/></SceneFile>)");
    const auto expected = ByteBuilder()
                              .str("SGSM", false)
                              .words({11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8})
                              .words({0})       // 52: reserved
                              .words({0, 96})   // 56: accessor names
                              .words({0, 96})   // 64: scene entries
                              .words({4})       // 72: render slots
                              .words({0, 96})   // 76: debug entries
                              .words({0, 96})   // 84: scene calls
                              .words({kHeaderEnd});
    EXPECT_EQ(file, expected.bytes);
}

TEST(WriteScene, ModelWithoutVersionIsThe48ByteHeader)
{
    // Kelppack refuses a document without a version; the writer still
    // writes the header of no version for such a model.
    SceneModel model;
    model.NumRenderSlots = 4;
    const BinaryBuffer written = writeScene(model, SceneVersion::None);
    const std::vector<std::uint8_t> file(written.bytes().begin(), written.bytes().end());
    const auto expected = ByteBuilder()
                              .u32(kMagic)
                              .words({0})       // 4: reserved
                              .words({0, 48})   // 8: accessor names
                              .words({0, 48})   // 16: scene entries
                              .words({4})       // 24: render slots
                              .words({0, 48})   // 28: debug entries
                              .words({0, 48})   // 36: scene calls
                              .words({kHeaderEnd});
    EXPECT_EQ(file, expected.bytes);
}

// One entry with a texture block and a model block, a debug entry and two
// calls. The accessor names are numbered as the writer meets them: entry
// record (Draw 0, Xform 1), model block record (Near 2, Morph 3), texture
// assignment (Src 4), variable (Val 5), texture format argument (Arg 6),
// scene call (Cb 7).
TEST(WriteScene, Fifa2005SceneByteByByte)
{
    const auto file = compileDocument(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<SceneFile>
    <Layout Type="FIFA2005" NumRenderSlots="2" Version="1.2"/>
    <SceneEntries>
        <SceneEntry Name="Ball" PoolName="P" ObjectId="7" BoundingCenter="1,2,3" BoundingRadius="1.5" RenderSlot="-1">
            <DrawStatusAccessor>Draw</DrawStatusAccessor>
            <TransformAccessor>Xform</TransformAccessor>
            <KValueAccessor>Draw</KValueAccessor>
            <TexBlocks>
                <TexBlock Name="tb">
                    <Textures>
                        <Texture NameFormat="t%d">
                            <FormatArguments><FormatArgumentAccessor>Arg</FormatArgumentAccessor></FormatArguments>
                        </Texture>
                    </Textures>
                    <TextureAssignments>
                        <TextureAssignment TargetTag="DIFF"><SourceTagAccessor>Src</SourceTagAccessor></TextureAssignment>
                    </TextureAssignments>
                </TexBlock>
            </TexBlocks>
            <ModelBlocks>
                <ModelBlock NameFormat="(NULL)" RenderSlot="3" Order="1" LevelOfDetail="2">
                    <NearClipAccessor>Near</NearClipAccessor>
                    <MorphWeightsAccessor>Morph</MorphWeightsAccessor>
                    <LayerOptions><LayerOption LayerName="L1"><LayerStateAccessor>Draw</LayerStateAccessor></LayerOption></LayerOptions>
                    <Variables><Variable Name="v"><ValueAccessor>Val</ValueAccessor></Variable></Variables>
                </ModelBlock>
            </ModelBlocks>
        </SceneEntry>
    </SceneEntries>
    <SceneCalls>
        <SceneCall TargetEntry="Ball"/>
        <SceneCall><CallbackAccessor>Cb</CallbackAccessor></SceneCall>
    </SceneCalls>
    <DebugEntries>
        <DebugEntry VarName="dv" LayerName="dl" VarType="list{1,-2}"><ValueAccessor>Val</ValueAccessor></DebugEntry>
    </DebugEntries>
</SceneFile>
)xml");
    ByteBuilder expected;
    expected.u32(kMagic)
        .words({11, 96, 108, 20, 8, 8, 24, 12, 20, 88, 12, 8})
        .words({0})              // 52: reserved
        .words({8, 456})         // 56: accessor names
        .words({1, 96})          // 64: scene entries
        .words({2})              // 72: render slots
        .words({1, 400})         // 76: debug entries
        .words({2, 440})         // 84: scene calls
        .words({kHeaderEnd});    // 92
    // 96: the scene entry
    expected.words({kNone, 7, 0, 0, 0, kNone, 1})  // ObjectIdAccessor, ObjectId, -, Draw, -, Pose, Xform
        .words({1}).f32(1).f32(2).f32(3).f32(1.5f)  // 124: bounds
        .words({0, 0})                              // 144: KValueAccessor Draw, reserved
        .words({1, 212, 1, 236})                    // 152: texture blocks, model blocks
        .words({kNone, kNone, 0xFFFFFFFF, kNone, kNone, 0})  // 168: Init, PreRender, RenderSlot -1, Purge, ObjectData, -
        .words({204, 206, kEntryEnd});              // 192: pool name, name
    expected.str("P").str("Ball").padTo4();         // 204, 206
    // 212: the TexBlock record
    expected.words({1, 328, 1, 340, 324, 0});
    // 236: the ModelBlock record
    expected.words({3, 0, 2, 0, kNone, 0, 1, 2})    // RenderSlot, no name format, Near, -, Far, -, Order, LOD
        .words({3, kNone})                          // 268: Morph, MorphCount
        .words({0, 0, 1, 360, 1, 372})              // 276: arguments, layer options, variables
        .words({kNone, kNone, 0, kNone, 0, 0});     // 300: Transform, DrawStatus, -, Color, -, -
    // 324: second walk: TexBlock name, Texture, TextureAssignment, the model block's lists
    expected.str("tb").padTo4();                    // 324
    expected.words({380, 1, 384});                  // 328: Texture
    expected.str("FFID", false).words({4, 0, 0, 0});  // 340: TextureAssignment, tag DIFF reversed, Src
    expected.words({392, 0, 0});                    // 360: LayerOption L1, Draw
    expected.words({396, 5});                       // 372: Variable v, Val
    // 380: third walk: texture name format and arguments, layer and variable names
    expected.str("t%d");                            // 380
    expected.words({6, 0});                         // 384: Arg
    expected.str("L1").padTo4();                    // 392
    expected.str("v").padTo4();                     // 396
    // 400: debug entry and its strings
    expected.words({420, 424, 428, 5, kDebugEnd});
    expected.str("dv").padTo4().str("dl").padTo4().str("list\n1\n-2").padTo4();  // 420, 424, 428
    // 440: scene calls
    expected.words({0, 0, 1, 7});
    // 456: accessor names
    for (const char* name : {"Draw", "Xform", "Near", "Morph", "Src", "Val", "Arg", "Cb"}) expected.str(name).padTo4();
    ASSERT_EQ(expected.size(), 504u);
    EXPECT_EQ(file, expected.bytes);
}

// A light configuration that is present but empty, and one that is absent.
TEST(WriteScene, Fifa2003ModelBlocksWithAndWithoutLightConfig)
{
    const auto file = compileDocument(R"xml(<SceneFile><Layout Type="fifa2003"/>
        <SceneEntries><SceneEntry Name="abc" PoolName="ignored">
            <ModelBlocks>
                <ModelBlock NameFormat="(null)"><LightConfig><Set2Accessor>S</Set2Accessor></LightConfig></ModelBlock>
                <ModelBlock NameFormat="(null)"><MorphWeightsAccessor>ignored</MorphWeightsAccessor></ModelBlock>
            </ModelBlocks>
        </SceneEntry></SceneEntries>
    </SceneFile>)xml");
    ByteBuilder expected;
    expected.u32(kMagic)
        .words({11, 100, 104, 20, 8, 8, 24, 12, 20, 84, 12, 8, 24})
        .words({0, 1, 400, 1, 100, 0, 0, 400, 0, 400, kHeaderEnd});  // 56
    // 100: the 104-byte entry, no pool name
    expected.words({kNone, 0, 0, kNone, 0, kNone, kNone, 0, 0, 0, 0, 0, kNone, 0})
        .words({0, 208, 2, 208})                                   // 156: no texture blocks, two model blocks
        .words({kNone, kNone, 0, kNone, kNone, 0, 204, kEntryEnd});  // 172
    expected.str("abc");                                           // 204
    // 208 and 292: 84-byte model blocks; only the first points to a light configuration
    expected.words({0, 0, kNone, 0, kNone, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNone, kNone, 0, kNone, 376, 0, 0});
    expected.words({0, 0, kNone, 0, kNone, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNone, kNone, 0, kNone, 0, 0, 0});
    expected.words({kNone, 0, 0, 0, kNone, 0});                    // 376: Set1, -, Set2 S, -, Interpolate, -
    expected.str("S").padTo4();                                    // 400
    ASSERT_EQ(expected.size(), 404u);
    EXPECT_EQ(file, expected.bytes);
}

// Numbers as accessors; layer and variable names in shared tables, each
// name preceded by padding and the last one unpadded.
TEST(WriteScene, Fifa06NameTables)
{
    const auto file = compileDocument(R"xml(<SceneFile><Layout Type="Fifa06" NumRenderSlots="1"/>
        <SceneEntries><SceneEntry Name="E" ObjectId="5">
            <DrawStatusAccessor>12</DrawStatusAccessor>
            <ModelBlocks>
                <ModelBlock NameFormat="">
                    <LayerOptions>
                        <LayerOption LayerName="Lay"><LayerStateAccessor>-2</LayerStateAccessor></LayerOption>
                        <LayerOption LayerName="Second"><LayerStateAccessor>NULL</LayerStateAccessor></LayerOption>
                    </LayerOptions>
                    <Variables><Variable Name="Vars"><ValueAccessor> 42x</ValueAccessor></Variable></Variables>
                </ModelBlock>
                <ModelBlock NameFormat="(null)">
                    <LayerOptions><LayerOption LayerName="Lay"/></LayerOptions>
                </ModelBlock>
            </ModelBlocks>
        </SceneEntry></SceneEntries>
    </SceneFile>)xml");
    ByteBuilder expected;
    expected.u32(kMagic)
        .words({13, 112, 108, 20, 8, 8, 24, 12, 20, 88, 4, 12, 4, 8})
        .words({0})                    // 60: reserved
        .words({1, 112, 1})            // 64: scene entries, render slots
        .words({0, 448, 0, 448})       // 76: debug entries, scene calls
        .words({2, 448, 1, 456})       // 92: layer names, variable names
        .words({kHeaderEnd});
    // 112: the entry
    expected.words({kNone, 5, 0, 12, 0, kNone, kNone, 0, 0, 0, 0, 0, kNone, 0})
        .words({0, 224, 2, 224})
        .words({kNone, kNone, 0, kNone, kNone, 0, 220, 221, kEntryEnd});
    expected.str("").str("E").padTo4();  // 220: empty pool name, 221: name
    // 224 and 312: two 88-byte model blocks
    expected.words({0, 400, kNone, 0, kNone, 0, 0, 0, kNone, kNone, 0, 0, 2, 404, 1, 428, kNone, kNone, 0, kNone, 0, 0});
    expected.words({0, 0, kNone, 0, kNone, 0, 0, 0, kNone, kNone, 0, 0, 1, 436, 0, 0, kNone, kNone, 0, kNone, 0, 0});
    expected.str("").padTo4();                 // 400: the empty name format
    expected.words({0, 0xFFFFFFFE, 0});        // 404: Lay, -2
    expected.words({1, kNone, 0});             // 416: Second, NULL is not a number
    expected.words({0, 42});                   // 428: Vars
    expected.words({0, kNone, 0});             // 436: Lay again
    expected.words({460, 464}).words({472});   // 448: layer name table, 456: variable name table
    expected.str("Lay").str("Second").padTo4().str("Vars");  // 460, 464, 472
    ASSERT_EQ(expected.size(), 477u);
    EXPECT_EQ(file, expected.bytes);
}

// Unknown accessors share the accessor name table with the rest.
TEST(WriteScene, Cl0405UnknownEntriesReuseAccessorNumbers)
{
    const auto file = compileDocument(R"(<SceneFile><Layout Type="CL0405" NumRenderSlots="3"/>
        <UnknownEntriesCL0405>
            <UnknownAccessor>B</UnknownAccessor><UnknownAccessor>C</UnknownAccessor>
            <UnknownAccessor>A</UnknownAccessor><UnknownAccessor/>
        </UnknownEntriesCL0405>
        <SceneEntries><SceneEntry>
            <DrawStatusAccessor>A</DrawStatusAccessor><TransformAccessor>B</TransformAccessor>
        </SceneEntry></SceneEntries>
    </SceneFile>)");
    ByteBuilder expected;
    expected.u32(kMagic)
        .words({11, 112, 108, 20, 8, 4, 8, 24, 12, 20, 88, 12, 8, 0xFFFFFFFF})
        .words({0})                     // 60: reserved
        .words({3, 240})                // 64: accessor names
        .words({1, 112, 3})             // 72: scene entries, render slots
        .words({0, 224, 0, 224})        // 84: debug entries, scene calls
        .words({4, 224})                // 100: unknown entries
        .words({kHeaderEnd});
    expected.words({kNone, 0, 0, 0, 0, kNone, 1, 0, 0, 0, 0, 0, kNone, 0})  // 112: Draw A, Transform B
        .words({0, 224, 0, 224})
        .words({kNone, kNone, 0, kNone, kNone, 0, 220, 221, kEntryEnd});
    expected.str("").str("").padTo4();  // 220, 221
    expected.words({1, 2, 0, kNone});   // 224: B, C, A, null
    expected.str("A").padTo4().str("B").padTo4().str("C").padTo4();  // 240
    ASSERT_EQ(expected.size(), 252u);
    EXPECT_EQ(file, expected.bytes);
}

TEST(WriteScene, UnknownAccessorsAreDroppedOutsideCl0405)
{
    const auto file = compileDocument(R"(<SceneFile><Layout Type="FIFA2005"/>
        <UnknownEntriesCL0405><UnknownAccessor>B</UnknownAccessor></UnknownEntriesCL0405></SceneFile>)");
    EXPECT_EQ(file.size(), 96u);
    EXPECT_EQ(wordAt(file, 56), 0u);  // no accessor names
}

// Walk 1 meets the model block accessors of every entry before walk 2 meets
// any texture assignment, and walk 3 the texture format arguments last.
TEST(WriteScene, NumbersAccessorNamesInWritingOrder)
{
    const auto file = compileDocument(R"(<SceneFile><Layout Type="FIFA2004"/><SceneEntries>
        <SceneEntry>
            <TexBlocks><TexBlock>
                <Textures><Texture><FormatArguments><FormatArgumentAccessor>TexArg</FormatArgumentAccessor></FormatArguments></Texture></Textures>
                <TextureAssignments><TextureAssignment><SourceTagAccessor>Source</SourceTagAccessor></TextureAssignment></TextureAssignments>
            </TexBlock></TexBlocks>
            <ModelBlocks><ModelBlock>
                <FormatArguments><FormatArgumentAccessor>ModelArg</FormatArgumentAccessor></FormatArguments>
                <ModelColorAccessor>Color1</ModelColorAccessor>
            </ModelBlock></ModelBlocks>
            <PurgeAccessor>Purge1</PurgeAccessor>
        </SceneEntry>
        <SceneEntry>
            <ModelBlocks><ModelBlock><NearClipAccessor>Near2</NearClipAccessor></ModelBlock></ModelBlocks>
            <ObjectIdAccessor>Id2</ObjectIdAccessor>
        </SceneEntry>
    </SceneEntries>
    <DebugEntries><DebugEntry><ValueAccessor>Debug</ValueAccessor></DebugEntry></DebugEntries>
    <SceneCalls><SceneCall><CallbackAccessor>Call</CallbackAccessor></SceneCall></SceneCalls>
    </SceneFile>)");
    ByteBuilder names;
    for (const char* name : {"Purge1", "Id2", "Color1", "Near2", "Source", "ModelArg", "TexArg", "Debug", "Call"}) {
        names.str(name).padTo4();
    }
    ASSERT_EQ(wordAt(file, 56), 9u);
    const std::uint32_t tableOffset = wordAt(file, 60);
    ASSERT_EQ(file.size(), tableOffset + names.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + tableOffset, file.end()), names.bytes);
}

// Accessor texts read from a document carry the reader's number of their
// text; texts set by hand carry none. Either way equal texts are one name.
TEST(WriteScene, NumbersEqualAccessorTextsOnceWithOrWithoutTheReadersNumbers)
{
    SceneModel model;
    model.SceneEntries = {entryWith({{EntryField::ObjectIdAccessor, AccessorText("x", 0)},
                                     {EntryField::DrawStatusAccessor, "x"},
                                     {EntryField::PoseAccessor, AccessorText("y", 1)},
                                     {EntryField::TransformAccessor, AccessorText("y", 1)},
                                     {EntryField::KValueAccessor, "z"},
                                     {EntryField::InitAccessor, AccessorText("x", 0)}})};
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA2004));
    // The entry record at 96: ObjectIdAccessor +0, DrawStatusAccessor +12,
    // PoseAccessor +20, TransformAccessor +24, KValueAccessor +48,
    // InitAccessor +72, PreRenderAccessor +76.
    EXPECT_EQ(wordAt(file, 96 + 0), 0u);
    EXPECT_EQ(wordAt(file, 96 + 12), 0u);
    EXPECT_EQ(wordAt(file, 96 + 20), 1u);
    EXPECT_EQ(wordAt(file, 96 + 24), 1u);
    EXPECT_EQ(wordAt(file, 96 + 48), 2u);
    EXPECT_EQ(wordAt(file, 96 + 72), 0u);
    EXPECT_EQ(wordAt(file, 96 + 76), kNone);
    ASSERT_EQ(wordAt(file, 56), 3u);
    const std::uint32_t tableOffset = wordAt(file, 60);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + tableOffset, file.end()),
              ByteBuilder().str("x").padTo4().str("y").padTo4().str("z").padTo4().bytes);
}

// In FIFA06 an accessor is its number, "-1" too, however often it is met.
TEST(WriteScene, WritesAFifa06AccessorOfMinusOneEveryTime)
{
    SceneModel model;
    model.SceneEntries = {entryWith({{EntryField::ObjectIdAccessor, AccessorText("-1", 0)},
                                     {EntryField::DrawStatusAccessor, AccessorText("7", 1)},
                                     {EntryField::PoseAccessor, AccessorText("-1", 0)},
                                     {EntryField::TransformAccessor, AccessorText("7", 1)}})};
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA06));
    const std::uint32_t entry = readHeader(SceneBytes{file}, SceneVersion::FIFA06)[HeaderField::SceneEntriesOffset];
    EXPECT_EQ(wordAt(file, entry + 0), 0xFFFFFFFFu);
    EXPECT_EQ(wordAt(file, entry + 12), 7u);
    EXPECT_EQ(wordAt(file, entry + 20), 0xFFFFFFFFu);
    EXPECT_EQ(wordAt(file, entry + 24), 7u);
}

// A scene of one FIFA2004 entry with one texture assignment: the header is
// 96 bytes, the entry 104, its empty name 4, the TexBlock record 24 and its
// empty name 4, so the assignment lies at 232.
std::vector<std::uint8_t> sceneWithAssignment(TextureAssignment assignment)
{
    SceneModel model;
    model.SceneEntries.resize(1);
    model.SceneEntries[0].TexBlocks.resize(1);
    model.SceneEntries[0].fields.word(EntryField::TexBlockCount) = 1;
    model.SceneEntries[0].TexBlocks[0].TextureAssignments.push_back(assignment);
    return bytesOf(writeScene(model, SceneVersion::FIFA2004));
}

TEST(WriteScene, PacksTargetTagsReversed)
{
    const std::pair<std::string_view, std::vector<std::uint8_t>> cases[] = {
        {"ABCD", {0x44, 0x43, 0x42, 0x41}},
        {"AB", {0x00, 0x00, 0x42, 0x41}},
        {"A", {0x00, 0x00, 0x00, 0x41}},
        {"ABCDE", {0x44, 0x43, 0x42, 0x41}},
        {"", {0, 0, 0, 0}},
        {std::string_view("A\0C", 3), {0x00, 0x00, 0x00, 0x41}},
    };
    for (const auto& [tag, stored] : cases) {
        SCOPED_TRACE(std::string(tag));
        TextureAssignment assignment;
        assignment[AssignmentField::TargetTag].setText(tag);
        const auto file = sceneWithAssignment(assignment);
        ASSERT_EQ(file.size(), 252u);  // nothing follows: no accessor names
        EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 232, file.begin() + 236), stored);
        EXPECT_EQ(wordAt(file, 236), kNone);
    }
}

// The entry's DrawStatusAccessor word lies 12 bytes into the entry record,
// which starts right after the header.
TEST(WriteScene, WritesAccessorTextsAsTheVersionReadsThem)
{
    struct Case {
        SceneVersion version;
        std::string_view text;
        std::uint32_t word;
        std::uint32_t names;  // accessor names in the table
    };
    const Case cases[] = {
        {SceneVersion::FIFA2004, "", kNone, 0},
        {SceneVersion::FIFA2004, "NULL", 0, 1},
        {SceneVersion::FIFA2003, " Draw ", 0, 1},
        {SceneVersion::FIFA06, "123", 123, 0},
        {SceneVersion::FIFA06, " 42", 42, 0},
        {SceneVersion::FIFA06, "12abc", 12, 0},
        {SceneVersion::FIFA06, "abc", kNone, 0},
        {SceneVersion::FIFA06, "NULL", kNone, 0},
        {SceneVersion::FIFA06, "-1", kNone, 0},
        {SceneVersion::FIFA06, "-2", 0xFFFFFFFE, 0},
        {SceneVersion::FIFA06, "4294967296", 0, 0},
        {SceneVersion::FIFA06, "0x10", 0, 0},
        {SceneVersion::FIFA06, "18446744073709551616", kNone, 0},
        {SceneVersion::FIFA06, "", kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(versionName(c.version)) + " [" + std::string(c.text) + "]");
        SceneModel model;
        model.SceneEntries.resize(1);
        model.SceneEntries[0].fields[EntryField::DrawStatusAccessor].setText(c.text);
        const auto file = bytesOf(writeScene(model, c.version));
        const std::uint32_t entries = headerSize(c.version);
        EXPECT_EQ(wordAt(file, entries + 12), c.word);
        if (hasAccessorNameTable(c.version)) {
            EXPECT_EQ(wordAt(file, entries - 40), c.names);  // AccessorNameCount
        }
    }
}

TEST(WriteScene, AccessorNamesDifferingInCaseAreTwoNames)
{
    SceneModel model;
    model.SceneEntries.resize(1);
    SceneEntry& entry = model.SceneEntries[0];
    entry.fields[EntryField::DrawStatusAccessor].setText("Name");
    entry.fields[EntryField::PoseAccessor].setText("name");
    entry.fields[EntryField::TransformAccessor].setText("Name");
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA2004));
    EXPECT_EQ(wordAt(file, 96 + 12), 0u);
    EXPECT_EQ(wordAt(file, 96 + 20), 1u);
    EXPECT_EQ(wordAt(file, 96 + 24), 0u);
    EXPECT_EQ(wordAt(file, 56), 2u);
}

// A FIFA2004 scene of three entries without blocks: 96 + 3 * 104 bytes of
// records and 4 bytes for each of the names a, b, a, so the calls start at
// 420 (no debug entries).
TEST(WriteScene, ResolvesSceneCallTargetsToTheFirstEntryOfThatName)
{
    SceneModel model;
    for (std::string_view name : {"a", "b", "a"}) model.SceneEntries.push_back(entryWith({{EntryField::NameOffset, name}}));
    model.SceneCalls = {
        sceneCallOf("b"), sceneCallOf("a"), sceneCallOf("zz"), sceneCallOf("", ""), sceneCallOf("b", "ignored"),
        callOfAccessor("Cb"),
    };
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA2004));
    ASSERT_EQ(wordAt(file, 88), 420u);
    const ByteBuilder calls = ByteBuilder().words({0, 1, 0, 0, 0, 0, 1, kNone, 0, 1, 1, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 420, file.begin() + 468), calls.bytes);
    EXPECT_EQ(wordAt(file, 56), 1u);  // only Cb is an accessor name
}

TEST(WriteScene, CallsToAnEntryOfAnEmptySceneNameEntryZero)
{
    SceneModel model;
    model.SceneCalls = {sceneCallOf("nobody")};
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA06));
    EXPECT_EQ(wordAt(file, 88), 112u);
    EXPECT_EQ(wordAt(file, 112), 0u);
    EXPECT_EQ(wordAt(file, 116), 0u);
    EXPECT_EQ(file.size(), 120u);
}

// Outside FIFA06 each layer option and variable has its own copy of its name.
TEST(WriteScene, StoresLayerNamesPerRecordOutsideFifa06)
{
    SceneModel model;
    model.SceneEntries.resize(1);
    ModelBlock block;
    block.fields[ModelBlockField::NameFormatOffset].setText("(null)");
    block.LayerOptions.resize(2);
    block.fields.word(ModelBlockField::LayerOptionCount) = 2;
    for (LayerOption& option : block.LayerOptions) option[LayerOptionField::LayerNameRef].setText("L");
    model.SceneEntries[0].ModelBlocks.push_back(block);
    model.SceneEntries[0].fields.word(EntryField::ModelBlockCount) = 1;
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA2004));
    // header 96, entry 104, name 4, model block 80 at 204, layer options at 284
    ASSERT_EQ(wordAt(file, 96 + 68), 204u);
    ASSERT_EQ(wordAt(file, 204 + 44), 284u);
    EXPECT_EQ(wordAt(file, 284), 308u);
    EXPECT_EQ(wordAt(file, 296), 312u);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 308, file.end()),
              ByteBuilder().str("L").padTo4().str("L").padTo4().bytes);
}

// The bounding words hold the sphere only when there is one.
TEST(WriteScene, WritesNoBoundsWithoutABoundingSphere)
{
    SceneModel model;
    model.SceneEntries.resize(2);
    const std::pair<EntryField, float> bounds[] = {
        {EntryField::BoundingCenterX, 1}, {EntryField::BoundingCenterY, 2}, {EntryField::BoundingCenterZ, 3},
        {EntryField::BoundingRadius, 4}};
    for (const auto& [field, value] : bounds) {
        model.SceneEntries[0].fields.word(field) = std::bit_cast<std::uint32_t>(value);
    }
    model.SceneEntries[1] = model.SceneEntries[0];
    model.SceneEntries[1].fields.word(EntryField::HasBounds) = 1;
    const auto file = bytesOf(writeScene(model, SceneVersion::FIFA2004));
    const auto words = [&](std::uint32_t at) {
        return std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + 20);
    };
    EXPECT_EQ(words(96 + 28), ByteBuilder().words({0, 0, 0, 0, 0}).bytes);
    EXPECT_EQ(words(200 + 28), ByteBuilder().u32(1).f32(1).f32(2).f32(3).f32(4).bytes);
}

}  // namespace
