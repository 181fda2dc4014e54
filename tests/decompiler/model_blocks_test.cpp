/*
 * Builds small scene images in memory, each with one scene entry that owns one or two model
 * blocks, and compares the whole printed document with the expected text. withModelBlocks lays
 * down the header, the entry and its name; the test then places block records, their sub-records,
 * strings and name tables at fixed offsets. entryDocument wraps the expected block lines in the
 * matching layout and entry lines, so a test spells out only what lies inside ModelBlocks. The
 * tests differ mainly in how a version finds names and accessors: by string offset, by table index
 * or as plain numbers.
 */
#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

// One entry "e" at 0x100 whose model blocks start at 0x200.
SceneImage withModelBlocks(SceneVersion version, HeaderWords h, std::uint32_t blockCount)
{
    // The header is a copy, so a caller fills in only its name tables and the entry fields are set
    // here. Callers must keep clear of the bytes this helper uses: the header at 0, the entry at
    // 0x100 and the name at 0x400. That is why their own strings start at 0x410.
    h.sceneEntryCount = 1;
    h.sceneEntriesOffset = 0x100;
    SceneImage file;
    file.at(0, header(version, h));
    // Name and pool name share one string, so versions that print a pool name show "e" twice. The
    // block count must match the number of records the caller writes from 0x200 on.
    file.at(0x100, entry(version, {.nameOffset = 0x400, .poolNameOffset = 0x400, .modelBlockCount = blockCount,
                                   .modelBlocksOffset = 0x200}));
    return file.text(0x400, "e");
}

std::string entryDocument(SceneVersion version, const std::vector<std::string_view>& modelBlockLines)
{
    // Relies on the enumerators of SceneVersion being in release order: FIFA2005 and what follows
    // it print PoolName, FIFA2003 and FIFA2004 do not.
    const bool pool = version >= SceneVersion::FIFA2005;
    return document("    <Layout Type=\"" + std::string(versionName(version)) +
                        "\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                    lines({"    <SceneEntries>",
                           pool ? "        <SceneEntry Name=\"e\" PoolName=\"e\" ObjectId=\"0\" RenderSlot=\"0\">"
                                : "        <SceneEntry Name=\"e\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "            <ModelBlocks>"}) +
                        lines(modelBlockLines) +
                        lines({"            </ModelBlocks>", "        </SceneEntry>", "    </SceneEntries>"}));
}

// A FIFA06 block with one format argument, one layer option and a transform. Accessors print as
// plain numbers here (5, 9 and 12), without address comments because no module is passed. The
// transform line comes between FormatArguments and LayerOptions, and accessors that the block
// leaves unset print no line.
TEST(ModelBlocks, Fifa06BodyExample)
{
    SceneImage file = withModelBlocks(SceneVersion::FIFA06, {.layerNameCount = 1, .layerNameTableOffset = 0x500}, 1);
    file.at(0x200, modelBlock(SceneVersion::FIFA06, {.renderSlot = 2, .nameFormatOffset = 0x410, .order = 1,
                                                     .levelOfDetail = 0, .formatArgumentCount = 1,
                                                     .formatArgumentsOffset = 0x300, .layerOptionCount = 1,
                                                     .layerOptionsOffset = 0x320, .transform = 9}));
    file.at(0x300, ByteBuilder().words({5, 0}));
    // The first word is an index into the layer name table, the second the state accessor. Index 0
    // reads the word at 0x500, which is 0x420, the offset of "shadow"; 12 is printed as it stands.
    file.at(0x320, ByteBuilder().words({0, 12, 0}));  // the first layer name
    file.at(0x500, ByteBuilder().u32(0x420));
    file.text(0x410, "body_%d").text(0x420, "shadow");
    EXPECT_EQ(file.decompile(),
              entryDocument(SceneVersion::FIFA06,
                            {
                                "                <ModelBlock NameFormat=\"body_%d\" RenderSlot=\"2\" Order=\"1\" LevelOfDetail=\"0\">",
                                "                    <FormatArguments>",
                                "                        <FormatArgumentAccessor>5</FormatArgumentAccessor>",
                                "                    </FormatArguments>",
                                "                    <ModelTransformAccessor>9</ModelTransformAccessor>",
                                "                    <LayerOptions>",
                                "                        <LayerOption LayerName=\"shadow\">",
                                "                            <LayerStateAccessor>12</LayerStateAccessor>",
                                "                        </LayerOption>",
                                "                    </LayerOptions>",
                                "                </ModelBlock>",
                            }));
}

// Runs the same two blocks through three record layouts. The second block proves the stride: with
// a wrong record size the reader would start it at the wrong byte, and its name "m" and slot 1
// would not come out.
TEST(ModelBlocks, EachRecordSizeWithAllAccessors)
{
    // Two blocks back to back: all accessors set, then none.
    for (SceneVersion version : {SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005}) {
        SCOPED_TRACE(std::string(versionName(version)));
        // The second record starts at 0x254 for FIFA2003, 0x250 for FIFA2004 and 0x258 for
        // FIFA2005. All of them end well before the format argument at 0x300.
        const std::uint32_t blockSize = version == SceneVersion::FIFA2003 ? 84 : version == SceneVersion::FIFA2004 ? 80 : 88;
        SceneImage file = withModelBlocks(version, {.accessorNameCount = 8, .accessorNameTableOffset = 0x500}, 2);
        // Each accessor gets its own index, so two swapped fields would show up as swapped names.
        // The name offset is left out, which is printed as (null), and slot -1 shows that the slot
        // is signed.
        file.at(0x200, modelBlock(version, {.renderSlot = -1, .order = 5, .levelOfDetail = 2,
                                            .formatArgumentCount = 1, .formatArgumentsOffset = 0x300,
                                            .nearClip = 0, .farClip = 1, .morphWeights = 2, .morphWeightsCount = 3,
                                            .transform = 4, .drawStatus = 5, .color = 6}));
        file.at(0x200 + blockSize, modelBlock(version, {.renderSlot = 1, .nameFormatOffset = 0x410}));
        // The format argument takes index 7, the last name in the table, so the names before it
        // must all be stepped over correctly.
        file.at(0x300, ByteBuilder().words({7, 0}));
        file.text(0x410, "m");
        // The names lie back to back, each starting on a multiple of four, and an accessor is the
        // position of its name in this run. NEAR with its terminator takes five bytes and is
        // padded to eight; FAR with its terminator fills four exactly and needs no padding.
        file.at(0x500, ByteBuilder().str("NEAR").padTo4().str("FAR").str("MORPH").padTo4().str("COUNT").padTo4()
                                    .str("XF").padTo4().str("DRAW").padTo4().str("COLOR").padTo4().str("ARG"));
        std::vector<std::string_view> expected = {
            "                <ModelBlock NameFormat=\"(null)\" RenderSlot=\"-1\" Order=\"5\" LevelOfDetail=\"2\">",
            "                    <FormatArguments>",
            "                        <FormatArgumentAccessor>ARG</FormatArgumentAccessor>",
            "                    </FormatArguments>",
            "                    <NearClipAccessor>NEAR</NearClipAccessor>",
            "                    <FarClipAccessor>FAR</FarClipAccessor>",
            "                    <MorphWeightsAccessor>MORPH</MorphWeightsAccessor>",
            "                    <MorphWeightsCountAccessor>COUNT</MorphWeightsCountAccessor>",
            "                    <ModelTransformAccessor>XF</ModelTransformAccessor>",
            "                    <ModelDrawStatusAccessor>DRAW</ModelDrawStatusAccessor>",
            "                    <ModelColorAccessor>COLOR</ModelColorAccessor>",
            "                </ModelBlock>",
            "                <ModelBlock NameFormat=\"m\" RenderSlot=\"1\" Order=\"0\" LevelOfDetail=\"0\">",
            "                </ModelBlock>",
        };
        // Only FIFA2005 stores the morph accessors.
        if (version != SceneVersion::FIFA2005) {
            // Removes the two morph lines, leaving 12 of the 14. The search is case-sensitive and
            // matches the tag names. The name table stays the same for all versions, so XF keeps
            // index 4 even where MORPH and COUNT are not referred to.
            std::erase_if(expected, [](std::string_view line) { return line.find("Morph") != std::string_view::npos; });
        }
        EXPECT_EQ(file.decompile(), entryDocument(version, expected));
    }
}

// In FIFA2003 the layer and variable records hold the string offset of their name directly, while
// their accessors are still indices into the accessor name table. The two blocks share the name
// "lamp" and differ in what hangs off them.
TEST(ModelBlocks, Fifa2003LightConfigAndNamesByOffset)
{
    SceneImage file = withModelBlocks(SceneVersion::FIFA2003, {.accessorNameCount = 3, .accessorNameTableOffset = 0x500}, 2);
    file.at(0x200, modelBlock(SceneVersion::FIFA2003, {.nameFormatOffset = 0x410, .layerOptionCount = 1,
                                                       .layerOptionsOffset = 0x300, .variableCount = 1,
                                                       .variablesOffset = 0x320, .lightConfigOffset = 0x340}));
    // The record follows the 84 bytes of the first one. Its light config offset of 0 means that
    // there is none, so no LightConfig element is printed, not even an empty one.
    file.at(0x200 + 84, modelBlock(SceneVersion::FIFA2003, {.nameFormatOffset = 0x410, .lightConfigOffset = 0}));
    file.at(0x300, ByteBuilder().words({0x420, 0, 0}));     // layer glow, state GLOW
    // Inside a variable, a layer option or a light config, a missing accessor is printed as NULL.
    // This differs from the block's own accessors, whose lines are left out when unset.
    file.at(0x320, ByteBuilder().words({0x428, kNone}));    // variable speed, no value accessor
    // Words 0, 2 and 4 are the accessors for Set1, Set2 and Interpolate: 1 gives SET1, kNone gives
    // NULL and 2 gives LERP. The zero words between them do not show in the output.
    file.at(0x340, ByteBuilder().words({1, 0, kNone, 0, 2, 0}));
    file.text(0x410, "lamp").text(0x420, "glow").text(0x428, "speed");
    file.at(0x500, ByteBuilder().str("GLOW").padTo4().str("SET1").padTo4().str("LERP"));
    EXPECT_EQ(file.decompile(),
              entryDocument(SceneVersion::FIFA2003,
                            {
                                "                <ModelBlock NameFormat=\"lamp\" RenderSlot=\"0\" Order=\"0\" LevelOfDetail=\"0\">",
                                "                    <LayerOptions>",
                                "                        <LayerOption LayerName=\"glow\">",
                                "                            <LayerStateAccessor>GLOW</LayerStateAccessor>",
                                "                        </LayerOption>",
                                "                    </LayerOptions>",
                                "                    <Variables>",
                                "                        <Variable Name=\"speed\">",
                                "                            <ValueAccessor>NULL</ValueAccessor>",
                                "                        </Variable>",
                                "                    </Variables>",
                                "                    <LightConfig>",
                                "                        <Set1Accessor>SET1</Set1Accessor>",
                                "                        <Set2Accessor>NULL</Set2Accessor>",
                                "                        <InterpolateAccessor>LERP</InterpolateAccessor>",
                                "                    </LightConfig>",
                                "                </ModelBlock>",
                                "                <ModelBlock NameFormat=\"lamp\" RenderSlot=\"0\" Order=\"0\" LevelOfDetail=\"0\">",
                                "                </ModelBlock>",
                            }));
}

// In FIFA06 the first word of a layer option or variable is an index into a name table of its own
// kind. An index that the table does not cover prints an error marker as the name, and the
// record's accessor is still printed. The nameless module at 0x1000 adds address comments that
// hold only the address.
TEST(ModelBlocks, Fifa06NamesComeFromTheNameTablesOrAMarker)
{
    SceneImage file = withModelBlocks(SceneVersion::FIFA06, {.layerNameCount = 2, .layerNameTableOffset = 0x500,
                                                             .variableNameCount = 1, .variableNameTableOffset = 0x510},
                                      1);
    file.at(0x200, modelBlock(SceneVersion::FIFA06, {.nameFormatOffset = 0x410, .layerOptionCount = 3,
                                                     .layerOptionsOffset = 0x300, .variableCount = 3,
                                                     .variablesOffset = 0x340}));
    // With two layer names, index 1 gives "second", 2 is one past the end and gives the marker,
    // and 0 gives "first". The records keep their file order. State accessor 10 lies at 0x1000 + 4
    // * 10 = 0x1028; the NULL accessor gets no address comment.
    file.at(0x300, ByteBuilder().words({1, 10, 0}).words({2, 11, 0}).words({0, kNone, 0}));
    // Only index 0 is valid with one variable name. Both 1, just past the end, and kNone lead to
    // the marker, while accessors 20 to 22 still get their addresses 0x1050 to 0x1058.
    file.at(0x340, ByteBuilder().words({0, 20}).words({1, 21}).words({kNone, 22}));
    // Each table word is the offset of a string. The layer table ends at 0x508, short of the
    // variable table at 0x510, so the counts in the header are what limit the valid indices.
    file.at(0x500, ByteBuilder().words({0x420, 0x428})).at(0x510, ByteBuilder().u32(0x430));
    file.text(0x410, "m").text(0x420, "first").text(0x428, "second").text(0x430, "speed");
    EXPECT_EQ(file.decompile({"", 0x1000}),
              entryDocument(SceneVersion::FIFA06,
                            {
                                "                <ModelBlock NameFormat=\"m\" RenderSlot=\"0\" Order=\"0\" LevelOfDetail=\"0\">",
                                "                    <LayerOptions>",
                                "                        <LayerOption LayerName=\"second\">",
                                "                            <LayerStateAccessor>10</LayerStateAccessor> <!-- @1028 -->",
                                "                        </LayerOption>",
                                "                        <LayerOption LayerName=\"ERROR_LAYER_NAME_RESOLVING\">",
                                "                            <LayerStateAccessor>11</LayerStateAccessor> <!-- @102C -->",
                                "                        </LayerOption>",
                                "                        <LayerOption LayerName=\"first\">",
                                "                            <LayerStateAccessor>NULL</LayerStateAccessor>",
                                "                        </LayerOption>",
                                "                    </LayerOptions>",
                                "                    <Variables>",
                                "                        <Variable Name=\"speed\">",
                                "                            <ValueAccessor>20</ValueAccessor> <!-- @1050 -->",
                                "                        </Variable>",
                                "                        <Variable Name=\"ERROR_VARIABLE_NAME_RESOLVING\">",
                                "                            <ValueAccessor>21</ValueAccessor> <!-- @1054 -->",
                                "                        </Variable>",
                                "                        <Variable Name=\"ERROR_VARIABLE_NAME_RESOLVING\">",
                                "                            <ValueAccessor>22</ValueAccessor> <!-- @1058 -->",
                                "                        </Variable>",
                                "                    </Variables>",
                                "                </ModelBlock>",
                            }));
}

}  // namespace
