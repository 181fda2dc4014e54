/*
 * Checks how texture blocks, with their textures, format arguments and tag assignments, come out
 * as XML. withTexBlocks() lays down the part of the file the tests share, each test adds its
 * blocks and the records they point to, and entryDocument() wraps the expected block lines in the
 * matching frame. The block count given to withTexBlocks() has to agree with the number of blocks
 * placed at 0x200. Addresses are picked by hand and must not overlap, since a later piece silently
 * overwrites an earlier one.
 */
#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

// A FIFA2004 file with one entry "e" whose `blockCount` texture blocks start
// at 0x200; accessor name 0 is DAY, name 1 SKYTEX.
SceneImage withTexBlocks(std::uint32_t blockCount)
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.accessorNameCount = 2, .accessorNameTableOffset = 0x500,
                                               .sceneEntryCount = 1, .sceneEntriesOffset = 0x100}));
    file.at(0x100, entry(SceneVersion::FIFA2004,
                         {.nameOffset = 0x400, .texBlockCount = blockCount, .texBlocksOffset = 0x200}));
    file.text(0x400, "e");
    // The names lie one after the other, each with its terminator, and an accessor index counts
    // them from 0. DAY takes 4 bytes and SKYTEX 7, and padding brings the 11 bytes to 12.
    file.at(0x500, ByteBuilder().str("DAY").str("SKYTEX").padTo4());
    return file;
}

std::string entryDocument(std::initializer_list<std::string_view> texBlockLines)
{
    // The entry line has no PoolName because FIFA2004 entries don't store one. Accessors left at
    // kNone and bounds left off add no elements, so the blocks are the entry's sole content.
    return document("    <Layout Type=\"FIFA2004\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                    lines({"    <SceneEntries>", "        <SceneEntry Name=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "            <TexBlocks>"}) +
                        lines(texBlockLines) +
                        lines({"            </TexBlocks>", "        </SceneEntry>", "    </SceneEntries>"}));
}

TEST(TexBlocks, SkyExample)
{
    SceneImage file = withTexBlocks(1);
    // A block is six words, 24 bytes: texture count and offset, assignment count and offset, name
    // offset, and a zero.
    file.at(0x200, ByteBuilder().words({1, 0x240, 1, 0x260, 0x410, 0}));
    // A texture is three words: the offset of its name pattern, then the count and offset of its
    // format arguments.
    file.at(0x240, ByteBuilder().words({0x420, 1, 0x280}));                          // texture sky_%d
    // A tag is stored with its characters reversed, so FFID reads as DIFF. It is written without a
    // terminator because the accessor index has to follow straight after its four bytes; index 1
    // is SKYTEX.
    file.at(0x260, ByteBuilder().str("FFID", false).words({1, 0, 0, 0}));           // DIFF -> SKYTEX
    // An argument is two words, the accessor index first; index 0 is DAY.
    file.at(0x280, ByteBuilder().words({0, 0}));                                     // argument DAY
    file.text(0x410, "sky").text(0x420, "sky_%d");
    EXPECT_EQ(file.decompile(), entryDocument({
                                    "                <TexBlock Name=\"sky\">",
                                    "                    <Textures>",
                                    "                        <Texture NameFormat=\"sky_%d\">",
                                    "                            <FormatArguments>",
                                    "                                <FormatArgumentAccessor>DAY</FormatArgumentAccessor>",
                                    "                            </FormatArguments>",
                                    "                        </Texture>",
                                    "                    </Textures>",
                                    "                    <TextureAssignments>",
                                    "                        <TextureAssignment TargetTag=\"DIFF\">",
                                    "                            <SourceTagAccessor>SKYTEX</SourceTagAccessor>",
                                    "                        </TextureAssignment>",
                                    "                    </TextureAssignments>",
                                    "                </TexBlock>",
                                }));
}

// A count of zero leaves out the whole container element, not just its children, so the third
// block ends up with no content at all.
TEST(TexBlocks, BlocksWithOnlyTexturesOnlyAssignmentsOrNeither)
{
    SceneImage file = withTexBlocks(3);
    // Three blocks of 24 bytes end at 0x248, clear of the textures at 0x260.
    file.at(0x200, ByteBuilder()
                       .words({3, 0x260, 0, 0, 0x410, 0})    // textures only
                       .words({0, 0, 3, 0x300, 0x418, 0})    // assignments only
                       .words({0, 0, 0, 0, 0x420, 0}));      // neither
    // The three textures differ in what they lack. Name offset 0 prints as (null) and doesn't read
    // the start of the file, while an argument count of 0 gives a Texture element without
    // FormatArguments.
    file.at(0x260, ByteBuilder()
                       .words({0, 0, 0})               // no name pattern
                       .words({0x430, 0, 0})           // no arguments
                       .words({0x438, 2, 0x2A0}));     // two arguments
    // Two arguments of 8 bytes each: kNone prints as NULL, and index 0 still means the first name,
    // DAY.
    file.at(0x2A0, ByteBuilder().words({kNone, 0, 0, 0}));
    // Each assignment takes 20 bytes, the tag and four words. Short tags are filled with zero
    // bytes, which come first in the file because of the reversed order and are dropped in the
    // output: 00 00 B A gives AB. The views need their explicit length of 4, as the literals begin
    // with a zero byte.
    file.at(0x300, ByteBuilder()
                       .str(std::string_view("\0\0BA", 4), false).words({kNone, 0, 0, 0})  // tag AB
                       .str(std::string_view("\0\0\0A", 4), false).words({1, 0, 0, 0})    // tag A
                       .str("DCBA", false).words({0, 0, 0, 0}));                          // tag ABCD
    file.text(0x410, "tex").text(0x418, "tags").text(0x420, "empty").text(0x430, "sky_0").text(0x438, "sky_%d");
    EXPECT_EQ(file.decompile(),
              entryDocument({
                  "                <TexBlock Name=\"tex\">",
                  "                    <Textures>",
                  "                        <Texture NameFormat=\"(null)\"></Texture>",
                  "                        <Texture NameFormat=\"sky_0\"></Texture>",
                  "                        <Texture NameFormat=\"sky_%d\">",
                  "                            <FormatArguments>",
                  "                                <FormatArgumentAccessor>NULL</FormatArgumentAccessor>",
                  "                                <FormatArgumentAccessor>DAY</FormatArgumentAccessor>",
                  "                            </FormatArguments>",
                  "                        </Texture>",
                  "                    </Textures>",
                  "                </TexBlock>",
                  "                <TexBlock Name=\"tags\">",
                  "                    <TextureAssignments>",
                  "                        <TextureAssignment TargetTag=\"AB\">",
                  "                            <SourceTagAccessor>NULL</SourceTagAccessor>",
                  "                        </TextureAssignment>",
                  "                        <TextureAssignment TargetTag=\"A\">",
                  "                            <SourceTagAccessor>SKYTEX</SourceTagAccessor>",
                  "                        </TextureAssignment>",
                  "                        <TextureAssignment TargetTag=\"ABCD\">",
                  "                            <SourceTagAccessor>DAY</SourceTagAccessor>",
                  "                        </TextureAssignment>",
                  "                    </TextureAssignments>",
                  "                </TexBlock>",
                  "                <TexBlock Name=\"empty\"></TexBlock>",
              }));
}

}  // namespace
