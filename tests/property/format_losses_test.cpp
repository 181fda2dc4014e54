// The few things the format itself cannot carry through a decompile and a
// compile, each behaving as documented: the document settles after one
// round, with the value changed in the documented way.

#include "scene/scene_bytes.h"
#include "scene_calls.h"
#include "scene_round_trip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using namespace std::string_view_literals;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

GeneratedScene sceneOf(SceneVersion version, SceneModel model)
{
    GeneratedScene scene;
    scene.version = version;
    scene.model = std::move(model);
    return scene;
}

// A debug entry of the variable `varName` of type `varType`, with no layer
// name and no accessor.
DebugEntry debugEntryOf(std::string_view varName, std::string_view varType)
{
    DebugEntry entry;
    entry[DebugEntryField::VarNameOffset].setText(varName);
    entry[DebugEntryField::VarTypeOffset].setText(varType);
    return entry;
}

// A scene entry whose fields `texts` hold those texts (accessors or its
// name), the others nothing.
SceneEntry entryOf(std::initializer_list<std::pair<EntryField, std::string_view>> texts)
{
    SceneEntry entry;
    for (const auto& [field, text] : texts) entry.fields[field].setText(text);
    return entry;
}

// Number of entries in the accessor name table of a file.
std::uint32_t accessorNameCount(const std::vector<std::uint8_t>& file, SceneVersion version)
{
    const SceneBytes bytes{file};
    return readHeader(bytes, version)[HeaderField::AccessorNameCount];
}

class NullAccessorLoss : public testing::TestWithParam<SceneVersion> {};

// A null accessor on a line that is always printed (here a debug entry's
// ValueAccessor) prints "NULL", which compiles back as the name "NULL". A
// null accessor of an entry leaves its line out and stays null.
TEST_P(NullAccessorLoss, NullAccessorComesBackAsTheNameNull)
{
    GeneratedScene scene = sceneOf(GetParam(), {.SceneEntries = {entryOf({{EntryField::InitAccessor, "Init"}})},
                                                .DebugEntries = {debugEntryOf("v", "int")}});
    const std::vector<std::uint8_t> compiled = compileModel(scene);
    const std::string document = decompile(compiled);
    EXPECT_TRUE(contains(document, "<ValueAccessor>NULL</ValueAccessor>")) << document;
    EXPECT_FALSE(contains(document, "DrawStatusAccessor")) << document;
    EXPECT_EQ(accessorNameCount(compiled, GetParam()), 1u);  // only "Init"

    const std::vector<std::uint8_t> recompiled = compileDocument(document);
    EXPECT_NE(recompiled, compiled);
    EXPECT_EQ(accessorNameCount(recompiled, GetParam()), 2u);  // "Init" and "NULL"
    EXPECT_EQ(decompile(recompiled), document);
}

INSTANTIATE_TEST_SUITE_P(LayoutsWithAccessorNames, NullAccessorLoss,
                         testing::Values(SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005,
                                         SceneVersion::CL0405),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

// FIFA06 has no name table: "NULL" is the null accessor number again.
TEST(FormatLosses, Fifa06NullAccessorComesBackNull)
{
    GeneratedScene scene = sceneOf(SceneVersion::FIFA06, {.SceneEntries = {entryOf({{EntryField::InitAccessor, "5"}})}});
    const std::vector<std::uint8_t> compiled = compileModel(scene);
    EXPECT_EQ(compileDocument(decompile(compiled)), compiled);
}

// A call whose target does not resolve calls entry 0; when that entry has
// no name it prints TargetEntry="" and comes back as a call of the null
// accessor.
TEST(FormatLosses, CallOfAnEntryWithoutNameComesBackAsNullAccessorCall)
{
    for (SceneVersion version : kAllSceneVersions) {
        SCOPED_TRACE(std::string(versionName(version)));
        GeneratedScene scene = sceneOf(version, {.SceneEntries = {entryOf({{EntryField::InitAccessor, "1"}, {EntryField::NameOffset, ""}})},
                                                 .SceneCalls = {sceneCallOf("missing")}});
        const std::string document = decompile(compileModel(scene));
        EXPECT_TRUE(contains(document, "<SceneCall TargetEntry=\"\"></SceneCall>")) << document;
        const std::string again = decompile(compileDocument(document));
        EXPECT_TRUE(contains(again, "<SceneCall>\n            <CallbackAccessor>NULL</CallbackAccessor>\n")) << again;
        // The losses chain (an unresolved name, then an entry without a
        // name, then "NULL"), and then the document settles.
        EXPECT_EQ(decompile(compileDocument(again)), again);
    }
}

TEST(FormatLosses, CallOfAnUnknownNameCallsTheFirstEntry)
{
    GeneratedScene scene = sceneOf(SceneVersion::FIFA2004,
                                   {.SceneEntries = {entryOf({{EntryField::InitAccessor, "1"}, {EntryField::NameOffset, "first"}}),
                                                     entryOf({{EntryField::InitAccessor, "1"}, {EntryField::NameOffset, "second"}})},
                                    .SceneCalls = {sceneCallOf("missing")}});
    const std::vector<std::uint8_t> compiled = compileModel(scene);
    const std::string document = decompile(compiled);
    EXPECT_TRUE(contains(document, "<SceneCall TargetEntry=\"first\"></SceneCall>")) << document;
    EXPECT_EQ(compileDocument(document), compiled);
}

// An empty name in the accessor name table prints as empty text, which is
// the null accessor when compiled: the entry's line is then left out.
TEST(FormatLosses, EmptyAccessorNameComesBackNull)
{
    for (SceneVersion version : {SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005,
                                 SceneVersion::CL0405}) {
        SCOPED_TRACE(std::string(versionName(version)));
        GeneratedScene scene = sceneOf(version, {.SceneEntries = {entryOf({{EntryField::DrawStatusAccessor, "Draw"}})}});
        std::vector<std::uint8_t> file = compileModel(scene);
        // Empty the name in place: "Draw" is the only text in the file that
        // starts with 'D' followed by "raw".
        const auto name = std::search(file.begin(), file.end(), "Draw"sv.begin(), "Draw"sv.end());
        ASSERT_NE(name, file.end());
        *name = 0;
        const std::string document = decompile(file);
        EXPECT_TRUE(contains(document, "<DrawStatusAccessor></DrawStatusAccessor>")) << document;
        const std::vector<std::uint8_t> recompiled = compileDocument(document);
        EXPECT_EQ(accessorNameCount(recompiled, version), 0u);
        EXPECT_FALSE(contains(decompile(recompiled), "DrawStatusAccessor"));
    }
}

// List items are stored as their low 32 bits, printed signed: 2^32 + 1
// is 1, and -2^31 - 1 is 2^31 - 1.
TEST(FormatLosses, ListItemsOutsideThe32BitRangeKeepTheirLow32Bits)
{
    GeneratedScene scene = sceneOf(SceneVersion::FIFA2005,
                                   {.DebugEntries = {debugEntryOf("v", "list{4294967297,-2147483649,7}")}});
    const std::string document = decompile(compileModel(scene));
    EXPECT_TRUE(contains(document, "VarType=\"list { 1,2147483647,7 }\"")) << document;
}

}  // namespace
