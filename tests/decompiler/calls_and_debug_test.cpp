#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

TEST(CallsAndDebugEntries, SectionsFollowTheEntriesInTheirOrder)
{
    // CL0405: three entries a, b, goal; accessor 0 is ONFRAME, 1 is SPD.
    SceneImage file;
    file.at(0, header(SceneVersion::CL0405, {.accessorNameCount = 2, .accessorNameTableOffset = 0x500,
                                             .sceneEntryCount = 3, .sceneEntriesOffset = 0x100,
                                             .debugEntryCount = 1, .debugEntriesOffset = 0x340,
                                             .sceneCallCount = 5, .sceneCallsOffset = 0x300,
                                             .unknownEntryCount = 2, .unknownEntriesOffset = 0x380}));
    // Entries of this layout are 108 bytes apart, so the three end at 0x100 + 324 = 0x244, clear
    // of the calls at 0x300.
    file.at(0x100, entry(SceneVersion::CL0405, {.nameOffset = 0x3C0, .poolNameOffset = 0x3D0}));
    file.at(0x100 + 108, entry(SceneVersion::CL0405, {.nameOffset = 0x3C4, .poolNameOffset = 0x3D0}));
    file.at(0x100 + 216, entry(SceneVersion::CL0405, {.nameOffset = 0x3C8, .poolNameOffset = 0x3D0}));
    // Each call is a kind and an index. Kind 0 takes the index into the entries: 2 gives goal,
    // while 3 is past the last of the three and gives the error marker. Kinds 1 and 2 both take it
    // as an accessor: 0 gives ONFRAME and kNone gives NULL.
    file.at(0x300, ByteBuilder().words({0, 2}).words({1, 0}).words({0, 3}).words({2, kNone}).words({0, 0}));
    // Three string offsets in the order name, layer, type, then accessor 1 (SPD) and the end
    // marker.
    file.at(0x340, ByteBuilder().words({0x410, 0x418, 0x420, 1, 0x13579BDF}));
    // One accessor index per record, resolved as for the calls.
    file.at(0x380, ByteBuilder().words({0, kNone}));
    file.text(0x3C0, "a").text(0x3C4, "b").text(0x3C8, "goal").text(0x3D0, "");
    file.text(0x410, "speed").text(0x418, "main").text(0x420, "float");
    file.at(0x500, ByteBuilder().str("ONFRAME").str("SPD"));
    // Address comments belong to FIFA06 only.
    EXPECT_EQ(file.decompile({"FIFA10.exe", 0x009C8868}),
              document("    <Layout Type=\"CL0405\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({
                           "    <SceneEntries>",
                           "        <SceneEntry Name=\"a\" PoolName=\"\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "        </SceneEntry>",
                           "        <SceneEntry Name=\"b\" PoolName=\"\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "        </SceneEntry>",
                           "        <SceneEntry Name=\"goal\" PoolName=\"\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "        </SceneEntry>",
                           "    </SceneEntries>",
                           "    <SceneCalls>",
                           "        <SceneCall TargetEntry=\"goal\"></SceneCall>",
                           "        <SceneCall>",
                           "            <CallbackAccessor>ONFRAME</CallbackAccessor>",
                           "        </SceneCall>",
                           "        <SceneCall TargetEntry=\"ERROR_ENTRY_NAME_RESOLVING\"></SceneCall>",
                           "        <SceneCall>",
                           "            <CallbackAccessor>NULL</CallbackAccessor>",
                           "        </SceneCall>",
                           "        <SceneCall TargetEntry=\"a\"></SceneCall>",
                           "    </SceneCalls>",
                           "    <DebugEntries>",
                           "        <DebugEntry VarName=\"speed\" LayerName=\"main\" VarType=\"float\">",
                           "            <ValueAccessor>SPD</ValueAccessor>",
                           "        </DebugEntry>",
                           "    </DebugEntries>",
                           "    <UnknownEntriesCL0405>",
                           "        <UnknownAccessor>ONFRAME</UnknownAccessor>",
                           "        <UnknownAccessor>NULL</UnknownAccessor>",
                           "    </UnknownEntriesCL0405>",
                       })));
}

TEST(CallsAndDebugEntries, EntryCallWithoutEntriesPrintsTheMarker)
{
    // With no entry count set, even index 0 is out of range, so the marker is printed instead of a
    // name.
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA06, {.sceneCallCount = 1, .sceneCallsOffset = 0x100}));
    file.at(0x100, ByteBuilder().words({0, 0}));
    EXPECT_EQ(file.decompile(),
              document("    <Layout Type=\"FIFA06\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneCalls>",
                              "        <SceneCall TargetEntry=\"ERROR_ENTRY_NAME_RESOLVING\"></SceneCall>",
                              "    </SceneCalls>"})));
}

TEST(CallsAndDebugEntries, ListTypesAreRewrittenOnOneLine)
{
    // After "list" and one skipped byte, the rest is copied with each line feed turned into a
    // comma: "list\n1\n" leaves "1\n" and so prints "1," with nothing after it. A carriage return
    // is no separator; it stays as an escaped character.
    const struct {
        std::string_view stored;
        std::string_view printed;
    } cases[] = {
        {"float", "float"},
        {"lis", "lis"},
        {"list\n1\n2\n30", "list { 1,2,30 }"},
        {"list", "list {  }"},
        {"list\n", "list {  }"},
        {"list\n1\n", "list { 1, }"},
        {"listing", "list { ng }"},      // only the first four bytes decide; byte 4 is skipped
        {"list\t-1\n2", "list { -1,2 }"},
        {"list\n<1>\r\n&", "list { &lt;1&gt;&#13;,&amp; }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        SceneImage file;
        file.at(0, header(SceneVersion::FIFA2004, {.debugEntryCount = 1, .debugEntriesOffset = 0x100}));
        file.at(0x100, ByteBuilder().words({0x200, 0x204, 0x210, kNone, 0x13579BDF}));
        // The type goes last, at 0x210, so that a long one cannot run into another string.
        file.text(0x200, "v").text(0x204, "l").text(0x210, c.stored);
        const std::string text = file.decompile();
        // The pattern ends with the line feed, so a list still spread over several lines would not
        // match.
        const std::string line =
            "        <DebugEntry VarName=\"v\" LayerName=\"l\" VarType=\"" + std::string(c.printed) + "\">\n";
        EXPECT_NE(text.find(line), std::string::npos) << text;
    }
}

}  // namespace
