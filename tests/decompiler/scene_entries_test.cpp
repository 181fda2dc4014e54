/*
 * Checks how scene entry records are printed: their attributes, the optional bounding sphere and
 * pool name, and the accessor lines inside them. Each test places a header, one or two entries and
 * their strings at fixed offsets in a SceneImage, then compares the full printed document. Between
 * them the tests cover accessors printed by name, the two record sizes, and accessors printed as
 * numbers with address comments.
 */
#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneEntries, CrowdExample)
{
    // FIFA2005, accessor name 4 is XFORM.
    SceneImage file;
    // The slot count in the Layout line comes from this header field, and is separate from the
    // RenderSlot of an entry.
    file.at(0, header(SceneVersion::FIFA2005, {.accessorNameCount = 5, .accessorNameTableOffset = 0x200,
                                               .sceneEntryCount = 1, .sceneEntriesOffset = 0x100,
                                               .numRenderSlots = 20}));
    // The record is 108 bytes long and ends at 0x16C, before the strings at 0x180. Accessors that
    // are not set here print no line, so TransformAccessor stands alone in the entry.
    file.at(0x100, entry(SceneVersion::FIFA2005, {.nameOffset = 0x180, .poolNameOffset = 0x188, .objectId = 7,
                                                  .hasBounds = 1, .center = {0, 1.5f, -2}, .radius = 10,
                                                  .renderSlot = 3, .transformAccessor = 4}));
    file.text(0x180, "crowd").text(0x188, "stadium");
    // Accessor 4 is found by stepping over four names. A to D take two bytes each with their
    // terminators and are padded to four, which puts XFORM at 0x210.
    file.at(0x200, ByteBuilder().str("A").padTo4().str("B").padTo4().str("C").padTo4().str("D").padTo4().str("XFORM"));
    EXPECT_EQ(file.decompile(),
              document("    <Layout Type=\"FIFA2005\" NumRenderSlots=\"20\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneEntries>",
                              "        <SceneEntry Name=\"crowd\" PoolName=\"stadium\" ObjectId=\"7\" "
                              "BoundingCenter=\"0,1.5,-2\" BoundingRadius=\"10\" RenderSlot=\"3\">",
                              "            <TransformAccessor>XFORM</TransformAccessor>",
                              "        </SceneEntry>",
                              "    </SceneEntries>"})));
}

// Two entries back to back in every scene version, the first with bounds and the second without.
// The second also checks the record size, since a wrong stride would garble its name and numbers.
TEST(SceneEntries, PoolNameFollowsTheRecordSizeAndBoundsFollowHasBounds)
{
    for (SceneVersion version : kAllSceneVersions) {
        SCOPED_TRACE(std::string(versionName(version)));
        const bool pool = version >= SceneVersion::FIFA2005;
        // The records that hold a pool name are four bytes longer, so the second entry starts at
        // 0x16C instead of 0x168.
        const std::uint32_t entrySize = pool ? 108 : 104;
        SceneImage file;
        file.at(0, header(version, {.sceneEntryCount = 2, .sceneEntriesOffset = 0x100, .numRenderSlots = 8}));
        // A pool name offset is passed for every version, but the expected text has the PoolName
        // attribute only where the record has room for it.
        file.at(0x100, entry(version, {.nameOffset = 0x300, .poolNameOffset = 0x320, .objectId = 7, .hasBounds = 1,
                                       .center = {0, 1.5f, -2}, .radius = 10, .renderSlot = 3}));
        // Floats without HasBounds are not a bounding sphere; an empty pool
        // name is still printed.
        file.at(0x100 + entrySize, entry(version, {.nameOffset = 0x310, .poolNameOffset = 0x330, .objectId = -5,
                                                   .center = {1, 2, 3}, .radius = 4, .renderSlot = -1}));
        file.text(0x300, "first").text(0x310, "second").text(0x320, "pool").text(0x330, "");
        const std::string layoutLine = "    <Layout Type=\"" + std::string(versionName(version)) +
                                       "\" NumRenderSlots=\"8\" Version=\"1.2\"></Layout>";
        EXPECT_EQ(file.decompile(),
                  document(layoutLine, lines({"    <SceneEntries>",
                                              std::string("        <SceneEntry Name=\"first\"") +
                                                  (pool ? " PoolName=\"pool\"" : "") +
                                                  " ObjectId=\"7\" BoundingCenter=\"0,1.5,-2\" BoundingRadius=\"10\" "
                                                  "RenderSlot=\"3\">",
                                              "        </SceneEntry>",
                                              std::string("        <SceneEntry Name=\"second\"") +
                                                  (pool ? " PoolName=\"\"" : "") +
                                                  " ObjectId=\"-5\" RenderSlot=\"-1\">",
                                              "        </SceneEntry>",
                                              "    </SceneEntries>"})));
    }
}

// The accessors all have different numbers, so a line that is misplaced or read from the wrong
// field shows up. The output order is its own: the numbers appear as 2, 4, 9, 6, 7, 8, 1, 12, 5.
TEST(SceneEntries, AccessorLinesComeInTheirFixedOrderWithAddressComments)
{
    // FIFA06 accessors are numbers; with fifa07.exe at 0x8BE030 accessor n
    // lives at 0x8BE030 + 4n.
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA06, {.sceneEntryCount = 1, .sceneEntriesOffset = 0x100}));
    // Designated initializers must follow the order in which the fields are declared, so this list
    // cannot be rearranged to match the printed order.
    file.at(0x100, entry(SceneVersion::FIFA06,
                         {.nameOffset = 0x200, .poolNameOffset = 0x200, .objectIdAccessor = 1,
                          .drawStatusAccessor = 2, .poseAccessor = 12, .transformAccessor = 4, .kValueAccessor = 5,
                          .initAccessor = 6, .preRenderAccessor = 7, .purgeAccessor = 8, .objectDataAccessor = 9}));
    file.text(0x200, "e");
    // Passing a module is what adds the comments. Accessor 12 gives 0x8BE030 + 48 = 0x8BE060,
    // written in upper-case hex without a prefix, after the module name.
    EXPECT_EQ(file.decompile({"fifa07.exe", 0x8BE030}),
              document("    <Layout Type=\"FIFA06\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneEntries>",
                              "        <SceneEntry Name=\"e\" PoolName=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                              "            <DrawStatusAccessor>2</DrawStatusAccessor> <!-- fifa07.exe @8BE038 -->",
                              "            <TransformAccessor>4</TransformAccessor> <!-- fifa07.exe @8BE040 -->",
                              "            <ObjectDataAccessor>9</ObjectDataAccessor> <!-- fifa07.exe @8BE054 -->",
                              "            <InitAccessor>6</InitAccessor> <!-- fifa07.exe @8BE048 -->",
                              "            <PreRenderAccessor>7</PreRenderAccessor> <!-- fifa07.exe @8BE04C -->",
                              "            <PurgeAccessor>8</PurgeAccessor> <!-- fifa07.exe @8BE050 -->",
                              "            <ObjectIdAccessor>1</ObjectIdAccessor> <!-- fifa07.exe @8BE034 -->",
                              "            <PoseAccessor>12</PoseAccessor> <!-- fifa07.exe @8BE060 -->",
                              "            <KValueAccessor>5</KValueAccessor> <!-- fifa07.exe @8BE044 -->",
                              "        </SceneEntry>",
                              "    </SceneEntries>"})));
}

}  // namespace
