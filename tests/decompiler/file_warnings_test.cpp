// Where a file is not what it claims, Kelpdump says so, one warning per kind
// of finding, and writes the same document as for the sound file.

#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

// The headers below leave the slot count unset, so it prints as 0.
constexpr std::string_view kFifa2004Layout = "    <Layout Type=\"FIFA2004\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>";

// What one run gives, kept together so that a test can check that damage shows in the warnings
// while the document stays the same.
struct Decompiled {
    std::string document;
    std::vector<std::string> warnings;  // the messages; none has a location
};

Decompiled decompiled(const std::vector<std::uint8_t>& bytes)
{
    Warnings warnings;
    Decompiled result{decompileToText(bytes, {}, warnings), {}};
    for (const Warning& warning : warnings) {
        // Checked for each warning of each run made through this helper, with the message named on
        // failure.
        EXPECT_EQ(warning.location, "") << warning.message;
        result.warnings.push_back(warning.message);
    }
    return result;
}

std::vector<std::uint8_t> cutTo(std::vector<std::uint8_t> bytes, std::size_t size)
{
    // bytes is a copy, so the caller's file stays whole. size must not exceed the file's: a larger
    // one would add zero bytes instead of cutting.
    bytes.resize(size);
    return bytes;
}

// FIFA2004: the entry name "crowd" at 96, the entry's 104 bytes at 104 to 208.
std::vector<std::uint8_t> oneEntryFile()
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 104}));
    // The name and its zero end at 102, before the entry, so a cut in the entry's last bytes
    // leaves the name readable.
    file.text(96, "crowd");
    file.at(104, entry(SceneVersion::FIFA2004, {.nameOffset = 96}));
    return file.bytes;
}

// FIFA2004: the entry's 104 bytes at 96 to 200, its name "crowd" last.
std::vector<std::uint8_t> nameLastFile(bool terminated)
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 96}));
    file.at(96, entry(SceneVersion::FIFA2004, {.nameOffset = 200}));
    // Without the terminator the file is 205 bytes long and ends with the "d" of the name; with
    // it, 206.
    file.at(200, ByteBuilder().str("crowd", terminated));
    return file.bytes;
}

// Expected from both builders above, sound or damaged, except for the deeper cut at byte 150.
const std::string kCrowdDocument =
    document(kFifa2004Layout, lines({"    <SceneEntries>", "        <SceneEntry Name=\"crowd\" ObjectId=\"0\" RenderSlot=\"0\">",
                                     "        </SceneEntry>", "    </SceneEntries>"}));

// FIFA2004 with an entry "e" at 0x100 and a debug entry at 0x200; with
// `wrongMarkers` the end markers of the header, the entry and the debug
// entry are other words.
std::vector<std::uint8_t> markedFile(bool wrongMarkers)
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 0x100,
                                               .debugEntryCount = 1, .debugEntriesOffset = 0x200}));
    file.at(0x100, entry(SceneVersion::FIFA2004, {.nameOffset = 0x1F0}));
    file.text(0x1F0, "e");
    // The wrong word differs from the marker in its lowest bit alone, so a near match must count
    // as wrong too. All three strings are the "v" at 0x220.
    file.at(0x200, ByteBuilder().words({0x220, 0x220, 0x220, kNone, wrongMarkers ? 0x13579BDEu : 0x13579BDFu}));
    file.text(0x220, "v");
    if (wrongMarkers) {
        // These write over what header() and entry() put there. The end marker is the last word of
        // its record: byte 92 of the 96-byte header and byte 100 of the 104-byte entry.
        file.at(92, ByteBuilder().u32(0));            // the header's
        file.at(0x100 + 100, ByteBuilder().u32(1));   // the entry's
    }
    return file.bytes;
}

// The markers leave no trace in the text, so this holds for both values of wrongMarkers.
const std::string kMarkedDocument = document(
    kFifa2004Layout, lines({"    <SceneEntries>", "        <SceneEntry Name=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                            "        </SceneEntry>", "    </SceneEntries>", "    <DebugEntries>",
                            "        <DebugEntry VarName=\"v\" LayerName=\"v\" VarType=\"v\">",
                            "            <ValueAccessor>NULL</ValueAccessor>", "        </DebugEntry>",
                            "    </DebugEntries>"}));

TEST(FileWarnings, ACutFileReadsAsBeforeAndSaysWhereItEnds)
{
    // The uncut file must give no warning; otherwise those below could not be put down to the cut.
    const Decompiled sound = decompiled(oneEntryFile());
    EXPECT_EQ(sound.document, kCrowdDocument);
    EXPECT_TRUE(sound.warnings.empty());

    // The entry's end marker (bytes 204 to 208) is missing, whole or in part.
    for (std::size_t size : {204, 206}) {
        // Size 204 drops the whole word and 206 leaves two of its four bytes. Both count as one
        // missing word, since an incomplete word reads as 0 too.
        const Decompiled cut = decompiled(cutTo(oneEntryFile(), size));
        EXPECT_EQ(cut.document, kCrowdDocument) << size;
        // One cut gives two findings, because the missing word reads as 0 and 0 is not the end
        // marker.
        EXPECT_EQ(cut.warnings, (std::vector<std::string>{
                                    "the file ends at byte " + std::to_string(size) + "; 1 word past its end reads as 0",
                                    "the end-marker word is not the marker in 1 of 1 scene entry"}))
            << size;
    }

    // The last string lacks its terminator.
    EXPECT_EQ(decompiled(nameLastFile(true)).document, kCrowdDocument);
    EXPECT_TRUE(decompiled(nameLastFile(true)).warnings.empty());
    // The name still prints as "crowd", so the document cannot show the loss; only the warning
    // does.
    const Decompiled unterminated = decompiled(nameLastFile(false));
    EXPECT_EQ(unterminated.document, kCrowdDocument);
    EXPECT_EQ(unterminated.warnings,
              std::vector<std::string>{"the file ends at byte 205; 1 text runs past its end and is cut there"});

    // Cut inside the entry, after its word 11 (of 26): the words from the
    // radius on read as 0, so the name is the string at offset 0 ("SGSM"
    // and the signature's first byte, 11) and five optional accessors
    // (KValue, Init, PreRender, Purge, ObjectData) name accessor 0 of an
    // empty table.
    const Decompiled halved = decompiled(cutTo(oneEntryFile(), 150));
    // The entry starts at 104, so 46 of its bytes are left: 11 whole words and half of the next.
    // That makes 26 - 11 = 15 words that read as 0, the end marker among them. The text warning
    // comes from the byte 0x0B in the name, a control character that XML 1.0 does not allow.
    EXPECT_EQ(halved.warnings,
              (std::vector<std::string>{
                  "the file ends at byte 150; 15 words past its end read as 0",
                  "the end-marker word is not the marker in 1 of 1 scene entry",
                  "5 accessor references lie past the 0 names of the accessor name table; printed as "
                  "ERROR_ACCESSOR_NAME_RESOLVING",
                  "1 text holds bytes that are not UTF-8 or control characters that XML does not allow; the document "
                  "keeps them as they are, so XML readers other than Kelppack may refuse it"}));
}

TEST(FileWarnings, EndMarkersThatAreOtherWordsAreOneWarning)
{
    const Decompiled sound = decompiled(markedFile(false));
    EXPECT_EQ(sound.document, kMarkedDocument);
    EXPECT_TRUE(sound.warnings.empty());

    const Decompiled wrong = decompiled(markedFile(true));
    EXPECT_EQ(wrong.document, kMarkedDocument);
    // All three places share one warning. The header is named without a count, as a file has only
    // one.
    EXPECT_EQ(wrong.warnings,
              std::vector<std::string>{
                  "the end-marker word is not the marker in the header, in 1 of 1 scene entry and in 1 of 1 debug entry"});
}

TEST(FileWarnings, ReferencesPrintedAsMarkersAreCountedPerMarker)
{
    SceneImage accessors;
    // There is one accessor name and one entry, so only index 0 is valid for either.
    accessors.at(0, header(SceneVersion::FIFA2004, {.accessorNameCount = 1, .accessorNameTableOffset = 0x300,
                                                    .sceneEntryCount = 1, .sceneEntriesOffset = 0x100,
                                                    .sceneCallCount = 3, .sceneCallsOffset = 0x200}));
    accessors.at(0x100, entry(SceneVersion::FIFA2004, {.nameOffset = 0x1F0, .transformAccessor = 3}));
    accessors.text(0x1F0, "e");
    // The calls name entry 5, accessor 7 and accessor 0. The first two are past their arrays; the
    // last resolves to XFORM and must not be counted.
    accessors.at(0x200, ByteBuilder().words({0, 5}).words({1, 7}).words({1, 0}));
    accessors.at(0x300, ByteBuilder().str("XFORM"));
    const Decompiled a = decompiled(accessors.bytes);
    EXPECT_EQ(a.document,
              document(kFifa2004Layout,
                       lines({"    <SceneEntries>", "        <SceneEntry Name=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                              "            <TransformAccessor>ERROR_ACCESSOR_NAME_RESOLVING</TransformAccessor>",
                              "        </SceneEntry>", "    </SceneEntries>", "    <SceneCalls>",
                              "        <SceneCall TargetEntry=\"ERROR_ENTRY_NAME_RESOLVING\"></SceneCall>",
                              "        <SceneCall>",
                              "            <CallbackAccessor>ERROR_ACCESSOR_NAME_RESOLVING</CallbackAccessor>",
                              "        </SceneCall>", "        <SceneCall>",
                              "            <CallbackAccessor>XFORM</CallbackAccessor>", "        </SceneCall>",
                              "    </SceneCalls>"})));
    // The accessor count joins references from different places: 3 in the entry and 7 in a call.
    // The call target is another kind of reference and has its own warning.
    EXPECT_EQ(a.warnings,
              (std::vector<std::string>{"2 accessor references lie past the 1 name of the accessor name table; "
                                        "printed as ERROR_ACCESSOR_NAME_RESOLVING",
                                        "1 scene call target lies past the 1 scene entry; printed as "
                                        "ERROR_ENTRY_NAME_RESOLVING"}));

    SceneImage names;
    names.at(0, header(SceneVersion::FIFA06, {.sceneEntryCount = 1, .sceneEntriesOffset = 0x100}));
    names.at(0x100, entry(SceneVersion::FIFA06, {.nameOffset = 0x400, .poolNameOffset = 0x400, .modelBlockCount = 1,
                                                 .modelBlocksOffset = 0x200}));
    names.at(0x200, modelBlock(SceneVersion::FIFA06, {.nameFormatOffset = 0x410, .layerOptionCount = 1,
                                                      .layerOptionsOffset = 0x300, .variableCount = 2,
                                                      .variablesOffset = 0x340}));
    // Layer name 0 and state accessor 10. This FIFA06 document prints accessors as plain numbers,
    // so 10 here and 20 and 21 below give no warning although there is no accessor name table.
    names.at(0x300, ByteBuilder().words({0, 10, 0}));
    // The name references 0 and 4 are both past an empty table, and one warning counts them
    // together.
    names.at(0x340, ByteBuilder().words({0, 20}).words({4, 21}));
    names.text(0x400, "e").text(0x410, "m");
    const Decompiled n = decompiled(names.bytes);
    EXPECT_EQ(n.document,
              document("    <Layout Type=\"FIFA06\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneEntries>",
                              "        <SceneEntry Name=\"e\" PoolName=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                              "            <ModelBlocks>",
                              "                <ModelBlock NameFormat=\"m\" RenderSlot=\"0\" Order=\"0\" LevelOfDetail=\"0\">",
                              "                    <LayerOptions>",
                              "                        <LayerOption LayerName=\"ERROR_LAYER_NAME_RESOLVING\">",
                              "                            <LayerStateAccessor>10</LayerStateAccessor>",
                              "                        </LayerOption>",
                              "                    </LayerOptions>",
                              "                    <Variables>",
                              "                        <Variable Name=\"ERROR_VARIABLE_NAME_RESOLVING\">",
                              "                            <ValueAccessor>20</ValueAccessor>",
                              "                        </Variable>",
                              "                        <Variable Name=\"ERROR_VARIABLE_NAME_RESOLVING\">",
                              "                            <ValueAccessor>21</ValueAccessor>",
                              "                        </Variable>",
                              "                    </Variables>",
                              "                </ModelBlock>",
                              "            </ModelBlocks>",
                              "        </SceneEntry>",
                              "    </SceneEntries>"})));
    EXPECT_EQ(n.warnings,
              (std::vector<std::string>{"1 layer reference lies past the 0 names of the layer name table; printed as "
                                        "ERROR_LAYER_NAME_RESOLVING",
                                        "2 variable references lie past the 0 names of the variable name table; "
                                        "printed as ERROR_VARIABLE_NAME_RESOLVING"}));
}

TEST(FileWarnings, TextsThatXmlDoesNotAllowAreKeptAndCounted)
{
    // In order: valid UTF-8, a lone Latin-1 byte, a control character, the three-byte form of the
    // surrogate U+D800, and plain text. The second, third and fourth are the 3 counted below; the
    // first shows that bytes above 0x7F are accepted when they form a valid sequence.
    const std::string_view names[] = {"caf\xC3\xA9", "caf\xE9", "a\x01z", "\xED\xA0\x80", "plain"};
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 5, .sceneEntriesOffset = 0x100}));
    std::vector<std::string_view> expected = {"    <SceneEntries>"};
    // expected holds views into these strings, so this list must outlive its use and be complete
    // before a view is taken: a growing vector moves its strings, which can leave views dangling.
    std::vector<std::string> startLines;
    for (std::uint32_t k = 0; k < 5; ++k) {
        // The five entries end at 0x100 + 520 = 0x308, below the names at 0x400, which have 16
        // bytes each.
        file.at(0x100 + 104 * k, entry(SceneVersion::FIFA2004, {.nameOffset = 0x400 + 0x10 * k}));
        file.text(0x400 + 0x10 * k, names[k]);
        startLines.push_back("        <SceneEntry Name=\"" + std::string(names[k]) + "\" ObjectId=\"0\" RenderSlot=\"0\">");
    }
    for (const std::string& line : startLines) expected.insert(expected.end(), {line, "        </SceneEntry>"});
    expected.push_back("    </SceneEntries>");

    const Decompiled d = decompiled(file.bytes);
    EXPECT_EQ(d.document, document(kFifa2004Layout, lines(expected)));
    EXPECT_EQ(d.warnings, std::vector<std::string>{
                              "3 texts hold bytes that are not UTF-8 or control characters that XML does not allow; "
                              "the document keeps them as they are, so XML readers other than Kelppack may refuse it"});
}

}  // namespace
