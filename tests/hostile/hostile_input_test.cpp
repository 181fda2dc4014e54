// Inputs made to exhaust time, memory or disk end with a clear failure for
// that file and leave nothing behind, or convert to something small.

#include "common/conversion_failure.h"
#include "compiler/compile_scene.h"
#include "decompiler/decompile_scene.h"
#include "failure_reason.h"
#include "hostile_inputs.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Decompiles `file` in a fresh folder; expects a failure whose reason holds
// `reasonPart`, and the folder to hold only the input afterwards.
void expectDecompileFails(const std::vector<std::uint8_t>& file, std::string_view reasonPart)
{
    TempDir dir;
    writeFile(dir / "in.cs", file);
    const std::string reason = failureOf([&] {
        Warnings warnings;
        decompileScene(dir / "in.cs", dir / "out.xml", GameModule{}, {}, warnings);
    });
    EXPECT_NE(reason.find(reasonPart), std::string::npos) << "reason: " << reason;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"in.cs"});
}

class HostileSceneFile : public testing::TestWithParam<SceneVersion> {};

TEST_P(HostileSceneFile, HugeEntryCountInATinyFileIsMalformed)
{
    const std::vector<std::uint8_t> file = hugeCountFile(GetParam(), HeaderField::SceneEntryCount, 0xFFFFFFFF);
    ASSERT_LT(file.size(), 128u);
    expectDecompileFails(file, "SceneEntryCount 4294967295 needs");
}

TEST_P(HostileSceneFile, OverlappingArraysWhoseCountsMultiplyStopAtTheSizeLimit)
{
    expectDecompileFails(selfReferringFile(GetParam(), 64 * 1024), "the document would exceed");
}

TEST_P(HostileSceneFile, OneLongStringNamedByThousandsOfEntriesStopsAtTheSizeLimit)
{
    expectDecompileFails(sharedLongStringFile(GetParam(), 2000, 16 * 1024, '"'), "the document would exceed");
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, HostileSceneFile, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

// Every other count of the header, in the layouts that have it.
TEST(HostileSceneFile, HugeTableCountsAreMalformed)
{
    struct Case {
        SceneVersion version;
        HeaderField count;
        std::string_view reason;
    };
    const Case cases[] = {
        {SceneVersion::FIFA2003, HeaderField::AccessorNameCount, "AccessorNameCount 1073741824 needs"},
        {SceneVersion::FIFA2004, HeaderField::AccessorNameCount, "AccessorNameCount 1073741824 needs"},
        {SceneVersion::FIFA2005, HeaderField::AccessorNameCount, "AccessorNameCount 1073741824 needs"},
        {SceneVersion::CL0405, HeaderField::AccessorNameCount, "AccessorNameCount 1073741824 needs"},
        {SceneVersion::CL0405, HeaderField::UnknownEntryCount, "UnknownEntryCount 1073741824 needs"},
        {SceneVersion::FIFA2004, HeaderField::SceneCallCount, "SceneCallCount 1073741824 needs"},
        {SceneVersion::FIFA2005, HeaderField::DebugEntryCount, "DebugEntryCount 1073741824 needs"},
        {SceneVersion::FIFA06, HeaderField::LayerNameCount, "LayerNameCount 1073741824 needs"},
        {SceneVersion::FIFA06, HeaderField::VariableNameCount, "VariableNameCount 1073741824 needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(versionName(c.version)) + " " + std::string(c.reason));
        expectDecompileFails(hugeCountFile(c.version, c.count, 0x40000000), c.reason);
    }
}

// A string shared by a few entries is printed for each of them: the limit
// is about the document, not the file.
TEST(HostileSceneFile, ASharedStringWithinTheLimitIsPrintedForEachEntry)
{
    const std::string document = decompileToText(sharedLongStringFile(SceneVersion::FIFA2004, 3, 10, 'x'), GameModule{});
    std::size_t names = 0;
    for (std::size_t at = 0; (at = document.find("Name=\"xxxxxxxxxx\"", at)) != std::string::npos; ++at) ++names;
    EXPECT_EQ(names, 3u) << document;
}

std::vector<std::uint8_t> compiled(const std::string& document) { return compileDocument(document); }

TEST(HostileDocument, DeepNestingOfUnknownElementsIsIgnored)
{
    const std::vector<std::uint8_t> nested = compiled(deeplyNestedDocument(100000));
    EXPECT_EQ(nested, compiled("<SceneFile><Layout Type=\"FIFA2004\"/><SceneEntries><SceneEntry Name=\"deep\"/>"
                               "</SceneEntries></SceneFile>"));
}

TEST(HostileDocument, DeepNestingThatNeverClosesFailsWithItsPosition)
{
    std::string document = deeplyNestedDocument(100000);
    document.resize(document.size() / 2);  // cut inside the opening tags
    try {
        compileDocument(document);
        ADD_FAILURE() << "an unclosed document compiled";
    } catch (const ConversionFailure& failure) {
        EXPECT_EQ(failure.location.rfind(":1:", 0), 0u) << failure.location;  // all on line 1
    }
}

// 12 bytes of document per call, 8 bytes of file: the compiler grows with
// its input and no faster.
TEST(HostileDocument, ManyTinyElementsCompileToOneRecordEach)
{
    const std::size_t calls = 200000;
    const std::vector<std::uint8_t> file = compiled(manyTinyElementsDocument(calls));
    const std::size_t empty = compiled(manyTinyElementsDocument(0)).size();
    EXPECT_EQ(file.size(), empty + 8 * calls);
}

// Entities a DOCTYPE defines are not expanded: the texts keep the reference
// as written, and the decompiled document shows it escaped.
TEST(HostileDocument, EntitiesOfTheDoctypeAreNotExpanded)
{
    const std::vector<std::uint8_t> file = compiled(entityExpansionDocument());
    EXPECT_LT(file.size(), 512u);
    const std::string document = decompileToText(file, GameModule{});
    EXPECT_NE(document.find("<SceneEntry Name=\"&amp;lol9;\""), std::string::npos) << document;
    EXPECT_NE(document.find("<InitAccessor>&amp;lol9;</InitAccessor>"), std::string::npos) << document;
}

TEST(HostileDocument, ExternalEntitiesAreNotRead)
{
    TempDir dir;
    writeFile(dir / "secret.txt", "do not read me");
    const std::string document = decompileToText(compiled(externalEntityDocument((dir / "secret.txt").string())), GameModule{});
    EXPECT_EQ(document.find("do not read me"), std::string::npos) << document;
    EXPECT_NE(document.find("<InitAccessor>&amp;secret;</InitAccessor>"), std::string::npos) << document;
}

// An unloadable document, written as a file, leaves nothing behind.
TEST(HostileDocument, AnUnloadableDocumentLeavesNothingBehind)
{
    TempDir dir;
    std::string document = deeplyNestedDocument(1000);
    document.resize(document.size() - 20);
    writeFile(dir / "in.xml", document);
    const std::string reason = failureOf([&] {
        Warnings warnings;
        compileScene(dir / "in.xml", dir / "out.cs", {}, warnings);
    });
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"in.xml"});
}

}  // namespace
