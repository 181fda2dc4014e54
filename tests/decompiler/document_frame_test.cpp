#include "common/conversion_failure.h"
#include "failure_reason.h"
#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kUnknownDocument =
    "<SceneFile>\n"
    "    <Layout Type=\"UNKNOWN\" Version=\"1.2\"></Layout>\n"
    "</SceneFile>\n";

TEST(DocumentFrame, HeaderOnlyFifa2004FileGivesThreeLines)
{
    // The 96-byte file of a FIFA2004 scene with 4 render slots and nothing
    // else, every array offset pointing at the end of the header.
    ByteBuilder file;
    // Written out word by word instead of through header(), so this test does not depend on that
    // helper. The magic takes 4 bytes, the 12 signature words 48 and the 11 header words 44, which
    // makes 96. The 4 in the last row is the render slot count, and the final word is the end
    // marker.
    file.str("SGSM", false)
        .words({11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8})
        .words({0, 0, 96, 0, 96, 4, 0, 96, 0, 96, 0xFEDCBA98});
    ASSERT_EQ(file.size(), 96u);
    EXPECT_EQ(decompileToText(file.bytes, {}),
              "<SceneFile>\n"
              "    <Layout Type=\"FIFA2004\" NumRenderSlots=\"4\" Version=\"1.2\"></Layout>\n"
              "</SceneFile>\n");
}

TEST(DocumentFrame, LayoutLineNamesEachVersion)
{
    const struct {
        SceneVersion version;
        // The count is signed and printed as it stands, even when it is -3.
        std::int32_t slots;
        std::string_view layoutLine;
    } cases[] = {
        {SceneVersion::FIFA2003, 1, "    <Layout Type=\"FIFA2003\" NumRenderSlots=\"1\" Version=\"1.2\"></Layout>"},
        {SceneVersion::FIFA2005, 20, "    <Layout Type=\"FIFA2005\" NumRenderSlots=\"20\" Version=\"1.2\"></Layout>"},
        {SceneVersion::CL0405, 0, "    <Layout Type=\"CL0405\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>"},
        {SceneVersion::FIFA06, -3, "    <Layout Type=\"FIFA06\" NumRenderSlots=\"-3\" Version=\"1.2\"></Layout>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutLine);
        SceneImage file;
        file.at(0, header(c.version, {.numRenderSlots = c.slots}));
        // With no arrays the body is empty: their sections are left out rather than printed
        // without content.
        EXPECT_EQ(file.decompile(), document(c.layoutLine, ""));
    }
}

// Files with the magic whose layout signature is none of the five.
TEST(DocumentFrame, UnrecognisedFilesGiveTheUnknownDocument)
{
    // Adds 64 zero bytes, so a shortened signature is followed by zero words rather than by the
    // end of the file. The file that really ends inside its signature is built separately below.
    auto withSignature = [](std::string_view magic, std::vector<std::uint32_t> signature) {
        ByteBuilder b;
        b.str(magic, false);
        for (std::uint32_t word : signature) b.u32(word);
        return b.zeros(64).bytes;
    };
    // Near misses, showing that part of a signature is not enough. The FIFA2005 row differs from
    // the FIFA2004 signature in one word, 108 for 104, and the last row in its first word, 12 for
    // 11. Since the magic is right, these files are not refused but give the UNKNOWN document.
    const struct {
        std::string_view what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"magic alone", withSignature("SGSM", {})},
        {"magic and text", ByteBuilder().str("SGSM<?xml version=\"1.0\"?>", false).bytes},
        {"FIFA2005 start with an 80-byte model block",
         withSignature("SGSM", {11, 96, 108, 20, 8, 8, 24, 12, 20, 80, 12, 8})},
        {"CL0405 without its last word",
         withSignature("SGSM", {11, 112, 108, 20, 8, 4, 8, 24, 12, 20, 88, 12, 8, 0})},
        {"unknown first words", withSignature("SGSM", {12, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decompileToText(c.bytes, {}), kUnknownDocument);
    }
    // A FIFA06 signature cut off before its last word.
    ByteBuilder cut;
    // The magic and 13 words make 56 bytes, with nothing after them.
    cut.str("SGSM", false).words({13, 112, 108, 20, 8, 8, 24, 12, 20, 88, 4, 12, 4});
    EXPECT_EQ(decompileToText(cut.bytes, {}), kUnknownDocument);
}

TEST(DocumentFrame, TruncatedEntryReadsZeroWords)
{
    // The file ends after the first two words of its only entry, so the rest
    // of the record reads as 0: every accessor is index 0 of an empty name
    // table, and the name is the string at offset 0.
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 96, .numRenderSlots = 4}));
    // These 8 bytes bring the file to 104, just the size of one entry, so the count check passes
    // even though the record starts at 96 and runs past the end. The 7 is the object id.
    file.at(96, ByteBuilder().words({kNone, 7}));
    // Index 0 is already past an empty table, so an accessor word that reads as 0 gives this
    // marker.
    const std::string error = "ERROR_ACCESSOR_NAME_RESOLVING";
    // The name is "SGSM" and then 0x0B, the low byte of the little-endian word 11; the zero byte
    // after it ends the string.
    EXPECT_EQ(file.decompile(),
              document("    <Layout Type=\"FIFA2004\" NumRenderSlots=\"4\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneEntries>",
                              "        <SceneEntry Name=\"SGSM\x0B\" ObjectId=\"7\" RenderSlot=\"0\">",
                              "            <DrawStatusAccessor>" + error + "</DrawStatusAccessor>",
                              "            <TransformAccessor>" + error + "</TransformAccessor>",
                              "            <ObjectDataAccessor>" + error + "</ObjectDataAccessor>",
                              "            <InitAccessor>" + error + "</InitAccessor>",
                              "            <PreRenderAccessor>" + error + "</PreRenderAccessor>",
                              "            <PurgeAccessor>" + error + "</PurgeAccessor>",
                              "            <PoseAccessor>" + error + "</PoseAccessor>",
                              "            <KValueAccessor>" + error + "</KValueAccessor>",
                              "        </SceneEntry>",
                              "    </SceneEntries>"})));
}

TEST(DocumentFrame, StringsEndAtTheEndOfTheFile)
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.debugEntryCount = 1, .debugEntriesOffset = 96}));
    // The type offset 127 is exactly the file size, which gives an empty string. The name at 124
    // runs to the last byte and is cut there; the layer at 116 ends normally.
    file.at(96, ByteBuilder().words({124, 116, 127, kNone, 0x13579BDF}));
    file.text(116, "main");
    file.at(124, ByteBuilder().str("abc", false));  // no terminator: the file ends here
    ASSERT_EQ(file.bytes.size(), 127u);
    EXPECT_EQ(file.decompile(),
              document("    <Layout Type=\"FIFA2004\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({"    <DebugEntries>",
                              "        <DebugEntry VarName=\"abc\" LayerName=\"main\" VarType=\"\">",
                              "            <ValueAccessor>NULL</ValueAccessor>",
                              "        </DebugEntry>",
                              "    </DebugEntries>"})));
}

// The reason why decompiling `file` fails.
std::string decompileFailure(const SceneImage& file)
{
    return failureOf([&] { file.decompile(); });
}

TEST(DocumentFrame, CountsThatCannotFitInTheFileAreMalformed)
{
    constexpr std::uint32_t kHuge = 1000000;
    // Gives its images one fixed size, since the failure text quotes it. The zero fill starts at
    // 256, so later pieces at 400 to 700 are written into it without making the file longer.
    auto fifa2004 = [](HeaderWords h) {
        SceneImage file;
        file.at(0, header(SceneVersion::FIFA2004, h));
        return file.at(256, ByteBuilder().zeros(768));  // 1024 bytes in all
    };
    SceneImage entries = fifa2004({.sceneEntryCount = kHuge, .sceneEntriesOffset = 96});
    EXPECT_EQ(decompileFailure(entries),
              "malformed scene file: SceneEntryCount 1000000 needs 104000000 bytes but the file has 1024 bytes");

    // One entry at 96 (name at 0), whose blocks start at 200; one block each.
    auto withEntryBlocks = [&](std::uint32_t texBlocks, std::uint32_t modelBlocks) {
        SceneImage file = fifa2004({.sceneEntryCount = 1, .sceneEntriesOffset = 96});
        // The texture blocks are put at 400 and the model blocks at 500; at 24 and 80 bytes, one
        // of each fits before 600.
        return file.at(96, entry(SceneVersion::FIFA2004, {.texBlockCount = texBlocks, .texBlocksOffset = 400,
                                                            .modelBlockCount = modelBlocks, .modelBlocksOffset = 500}));
    };
    SceneImage textures = withEntryBlocks(1, 0);
    // The first word of a texture block is its texture count, the third its assignment count.
    textures.at(400, ByteBuilder().words({kHuge, 600, 0, 0, 0, 0}));
    SceneImage assignments = withEntryBlocks(1, 0);
    assignments.at(400, ByteBuilder().words({0, 0, kHuge, 600, 0, 0}));
    SceneImage textureArguments = withEntryBlocks(1, 0);
    // The block needs a valid count of 1 so that its texture at 600 is read; the huge count is the
    // second word of that texture.
    textureArguments.at(400, ByteBuilder().words({1, 600, 0, 0, 0, 0})).at(600, ByteBuilder().words({0, kHuge, 700}));
    SceneImage layerOptions = withEntryBlocks(0, 1);
    // The offset can stay unset, because the count alone is enough to fail.
    layerOptions.at(500, modelBlock(SceneVersion::FIFA2004, {.layerOptionCount = kHuge}));
    SceneImage variables = withEntryBlocks(0, 1);
    variables.at(500, modelBlock(SceneVersion::FIFA2004, {.variableCount = kHuge}));
    SceneImage modelArguments = withEntryBlocks(0, 1);
    modelArguments.at(500, modelBlock(SceneVersion::FIFA2004, {.formatArgumentCount = kHuge}));

    auto fifa06 = [](HeaderWords h) {
        SceneImage file;
        // The lone word at 1020 sets the file size to 1024 bytes.
        return file.at(0, header(SceneVersion::FIFA06, h)).at(1020, ByteBuilder().u32(0));
    };
    SceneImage cl0405;
    cl0405.at(0, header(SceneVersion::CL0405, {.unknownEntryCount = kHuge})).at(1020, ByteBuilder().u32(0));

    const struct {
        std::string_view count;
        // Times 1000000 this gives the size in the message: 80-byte model blocks need 80000000
        // bytes. The product is taken in 32 bits, so a record size above 4294 would overflow.
        std::uint32_t recordSize;
        SceneImage file;
    } cases[] = {
        {"AccessorNameCount", 4, fifa2004({.accessorNameCount = kHuge})},
        {"DebugEntryCount", 20, fifa2004({.debugEntryCount = kHuge})},
        {"SceneCallCount", 8, fifa2004({.sceneCallCount = kHuge})},
        {"TexBlockCount", 24, withEntryBlocks(kHuge, 0)},
        {"ModelBlockCount", 80, withEntryBlocks(0, kHuge)},
        {"TextureCount", 12, textures},
        {"AssignmentCount", 20, assignments},
        {"FormatArgumentCount", 8, textureArguments},
        {"FormatArgumentCount", 8, modelArguments},
        {"LayerOptionCount", 12, layerOptions},
        {"VariableCount", 8, variables},
        {"LayerNameCount", 4, fifa06({.layerNameCount = kHuge})},
        {"VariableNameCount", 4, fifa06({.variableNameCount = kHuge})},
        {"UnknownEntryCount", 4, cl0405},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_EQ(c.file.bytes.size(), 1024u);
        EXPECT_EQ(decompileFailure(c.file), "malformed scene file: " + std::string(c.count) + " 1000000 needs " +
                                         std::to_string(1000000 * c.recordSize) + " bytes but the file has 1024 bytes");
    }
}

TEST(DocumentFrame, CountThatExactlyFillsTheFileIsFollowed)
{
    // 12 scene calls of 8 bytes need exactly the 96 bytes of the file. They
    // lie past its end, but the count is within bounds, so the calls are
    // printed from zero words: kind 0, entry 0 of an empty entry array.
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneCallCount = 12, .sceneCallsOffset = 96}));
    ASSERT_EQ(file.bytes.size(), 96u);
    const std::string text = file.decompile();
    std::size_t calls = 0;
    // Each hit moves the search on by one character, or the same call would be found again without
    // end.
    for (std::size_t at = 0; (at = text.find("<SceneCall TargetEntry=\"ERROR_ENTRY_NAME_RESOLVING\">", at)) !=
                             std::string::npos;
         ++at) {
        ++calls;
    }
    EXPECT_EQ(calls, 12u);

    // The header is written over the old one, so the file stays at 96 bytes. One more call needs
    // 13 x 8 = 104 and is refused.
    file.at(0, header(SceneVersion::FIFA2004, {.sceneCallCount = 13, .sceneCallsOffset = 96}));
    EXPECT_EQ(decompileFailure(file), "malformed scene file: SceneCallCount 13 needs 104 bytes but the file has 96 bytes");
}

TEST(DocumentFrame, DocumentPastItsSizeLimitIsMalformed)
{
    // 1000 texture blocks, each naming the same 1000 textures: every count
    // fits in the 36 KB file, but together they would print 1000 x 1000
    // texture lines, far beyond 256 bytes per input byte and 16 MiB.
    constexpr std::uint32_t kBlocks = 1000, kTextures = 1000, kBlocksAt = 256, kTexturesAt = kBlocksAt + 24 * kBlocks;
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 96}));
    file.at(96, entry(SceneVersion::FIFA2004, {.texBlockCount = kBlocks, .texBlocksOffset = kBlocksAt}));
    for (std::uint32_t i = 0; i < kBlocks; ++i) {
        // Each block points at the same texture array, which is how a small file can ask for so
        // much text.
        file.at(kBlocksAt + 24 * i, ByteBuilder().words({kTextures, kTexturesAt, 0, 0, 0, 0}));
    }
    file.at(kTexturesAt, ByteBuilder().zeros(12 * kTextures));
    // The textures start at 256 + 24000 = 24256 and end at 36256, the file size. The limit is then
    // 9281536 + 16777216 = 26058752 bytes, which a million lines pass once they average 27 bytes.
    const std::uint64_t limit = 256 * std::uint64_t{file.bytes.size()} + 16 * 1024 * 1024;
    EXPECT_EQ(decompileFailure(file), "malformed scene file: the document would exceed " + std::to_string(limit) + " bytes");
}

}  // namespace
