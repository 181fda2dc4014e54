// Over many generated scenes in every layout: a compiled file comes back
// byte for byte through the decompiler and the compiler, and the document
// of a compiled file comes back unchanged.

#include "scene_round_trip.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

constexpr std::uint64_t kSeeds = 200;

class RoundTripProperty : public testing::TestWithParam<SceneVersion> {};

// The scene entries a round trip carried: the generated scenes may be
// empty, but not all of them.
std::size_t entriesOf(const GeneratedScene& scene) { return scene.model.SceneEntries.size(); }

TEST_P(RoundTripProperty, CompileDecompileCompileGivesTheSameBytes)
{
    std::size_t checkedEntries = 0;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GeneratedScene scene = generateScene(seed, GetParam());
        const std::vector<std::uint8_t> compiled = compileModel(scene);
        const std::string document = decompile(compiled);
        const std::vector<std::uint8_t> recompiled = compileDocument(document);
        ASSERT_EQ(recompiled, compiled) << document;
        EXPECT_EQ(decompile(recompiled), document);
        checkedEntries += entriesOf(scene);
    }
    EXPECT_GT(checkedEntries, 0u);
}

TEST_P(RoundTripProperty, AddressCommentsDoNotChangeWhatCompiles)
{
    const GameModule module{.ModuleName = "game.exe", .BaseAddress = 0x00400000};
    std::size_t checkedEntries = 0;
    for (std::uint64_t seed = 0; seed < kSeeds / 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GeneratedScene scene = generateScene(seed, GetParam());
        const std::vector<std::uint8_t> compiled = compileModel(scene);
        EXPECT_EQ(compileDocument(decompileToText(compiled, module)), compiled);
        checkedEntries += entriesOf(scene);
    }
    EXPECT_GT(checkedEntries, 0u);
}

TEST_P(RoundTripProperty, LargerScenesComeBackToo)
{
    GeneratedScene scene = generateScene(1000, GetParam(), {.size = 60});
    const std::vector<std::uint8_t> compiled = compileModel(scene);
    ASSERT_GT(entriesOf(scene), 0u);
    EXPECT_EQ(compileDocument(decompile(compiled)), compiled);
}

// Even scenes with the format's losses settle after one round: the
// document of a file that Kelppack wrote compiles to a file whose document
// is the same.
TEST_P(RoundTripProperty, DocumentsOfCompiledFilesAreStable)
{
    std::size_t checkedEntries = 0;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GeneratedScene scene = generateScene(seed, GetParam(), {.avoidFormatLosses = false});
        const std::string document = decompile(compileModel(scene));
        const std::string again = decompile(compileDocument(document));
        const std::string settled = decompile(compileDocument(again));
        EXPECT_EQ(settled, again);
        checkedEntries += entriesOf(scene);
    }
    EXPECT_GT(checkedEntries, 0u);
}

// A file that Kelppack wrote is what it claims: Kelpdump finds nothing cut
// short, no wrong marker and no reference that names nothing. Only the
// texts, which the generator fills with bytes of 128 and above as well, may
// not be UTF-8; and with the format's losses, a call to an entry of a scene
// without entries (which compiles to entry 0) names nothing.
TEST_P(RoundTripProperty, FilesThatKelppackWroteGiveNoWarningButTheFormatsOwn)
{
    const std::string textWarning = "not UTF-8 or control characters that XML does not allow";
    const std::string noEntryWarning = "past the 0 scene entries; printed as ERROR_ENTRY_NAME_RESOLVING";
    int textWarnings = 0;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (bool avoidFormatLosses : {true, false}) {
            GeneratedScene scene = generateScene(seed, GetParam(), {.avoidFormatLosses = avoidFormatLosses});
            const bool callsOfNoEntry = !avoidFormatLosses && scene.model.SceneEntries.size() == 0;
            Warnings warnings;
            decompileToText(compileModel(scene), GameModule{.ModuleName = "game.exe", .BaseAddress = 0x400000},
                            warnings);
            for (const Warning& warning : warnings) {
                const bool text = warning.message.find(textWarning) != std::string::npos;
                const bool noEntry = callsOfNoEntry && warning.message.find(noEntryWarning) != std::string::npos;
                EXPECT_TRUE(text || noEntry) << warning.message;
                textWarnings += text ? 1 : 0;
            }
        }
    }
    EXPECT_GT(textWarnings, 0);  // the generator's texts reach the check
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, RoundTripProperty, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

}  // namespace
