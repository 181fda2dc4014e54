/*
 * Checks the tab-separated listing that sums up one scene file: its layout, its size in bytes, a
 * count per record kind and the entry names. Each test that lists a file first runs
 * printSceneDocument(), which returns the layout and fills the tally, and then hands both to
 * sceneListing() with the same bytes. listingField() is tested by itself, since a raw tab or line
 * feed in a field would break the line format.
 */
#include "decompiler/print_scene_document.h"
#include "decompiler/scene_listing.h"
#include "scene_image.h"

#include <gtest/gtest.h>

TEST(SceneListing, EscapesWhatIsNotPrintableUtf8)
{
    struct Case {
        std::string_view text, field;
    };
    // The backslash is doubled so that an escaped line feed can't be confused with a backslash
    // followed by n. Bytes that don't form a valid sequence are escaped one by one, and a good
    // byte after them stays: E2 82 x keeps its x. The zero byte needs an explicit length, because
    // a view made from the literal alone would end before it.
    const Case cases[] = {
        {"crowd", "crowd"},
        {"a\tb", "a\\tb"},
        {"a\nb", "a\\nb"},
        {"a\\b", "a\\\\b"},
        {"\r", "\\x0D"},
        {std::string_view("\0", 1), "\\x00"},
        {"\x1F\x7F", "\\x1F\\x7F"},
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8F\x9F", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8F\x9F"},
        {"\xFF", "\\xFF"},
        {"\xC2\x85", "\\xC2\\x85"},          // a C1 control, valid UTF-8
        {"\xC0\xAF", "\\xC0\\xAF"},          // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // a surrogate
        {"\xE2\x82", "\\xE2\\x82"},          // cut short
        {"\xE2\x82x", "\\xE2\\x82x"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(listingField(c.text), c.field) << c.field;
}

TEST(SceneListing, CountsEveryRecordKindOfTheLayoutAndNamesTheEntries)
{
    // Two FIFA2003 entries of 104 bytes from 0x100, their names after them;
    // the last byte of the file is the second name's terminator at 0x328.
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2003, {.sceneEntryCount = 2, .sceneEntriesOffset = 0x100, .numRenderSlots = 4}));
    file.at(0x100, entry(SceneVersion::FIFA2003, {.nameOffset = 0x300}));
    file.at(0x100 + 104, entry(SceneVersion::FIFA2003, {.nameOffset = 0x320}));
    file.text(0x300, "home\\away\n2").text(0x320, "caf\xC3\xA9 \xFF\x01");
    // 0x329 is 809, the number in the bytes line below; a moved or longer name changes both.
    ASSERT_EQ(file.bytes.size(), 0x329u);

    SceneTally tally;
    TextSink document(1 << 20);
    Warnings warnings;
    const SceneVersion version = printSceneDocument(file.bytes, {}, document, warnings, &tally);
    // Record kinds that don't occur still get their line, with 0. The tab in the path is escaped
    // as well, so that it doesn't split the first field.
    EXPECT_EQ(sceneListing("my\tscene.cs", file.bytes, version, tally),
              "my\\tscene.cs\tlayout\tFIFA2003\n"
              "my\\tscene.cs\tbytes\t809\n"
              "my\\tscene.cs\tSceneEntry\t2\n"
              "my\\tscene.cs\tTexBlock\t0\n"
              "my\\tscene.cs\tTexture\t0\n"
              "my\\tscene.cs\tFormatArgument\t0\n"
              "my\\tscene.cs\tTextureAssignment\t0\n"
              "my\\tscene.cs\tModelBlock\t0\n"
              "my\\tscene.cs\tLayerOption\t0\n"
              "my\\tscene.cs\tVariable\t0\n"
              "my\\tscene.cs\tLightConfig\t0\n"
              "my\\tscene.cs\tSceneCall\t0\n"
              "my\\tscene.cs\tDebugEntry\t0\n"
              "my\\tscene.cs\tAccessorName\t0\n"
              "my\\tscene.cs\tentry\thome\\\\away\\n2\n"
              "my\\tscene.cs\tentry\tcaf\xC3\xA9 \\xFF\\x01\n");
}

TEST(SceneListing, AnUnknownLayoutHasItsLayoutAndSizeOnly)
{
    SceneImage file;
    // The second text starts on the first one's terminator and overwrites it, so the size is 4 +
    // 12 + 1 = 17 bytes.
    file.text(0, "SGSM").text(4, "no signature");  // the magic, then no layout's words
    SceneTally tally;
    TextSink document(1 << 20);
    Warnings warnings;
    const SceneVersion version = printSceneDocument(file.bytes, {}, document, warnings, &tally);
    EXPECT_EQ(sceneListing("odd.cs", file.bytes, version, tally), "odd.cs\tlayout\tUNKNOWN\nodd.cs\tbytes\t17\n");
}
