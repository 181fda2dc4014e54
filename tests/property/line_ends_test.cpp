// Line ends of the documents: Kelpdump writes a file with the platform's
// line ends (CR LF on Windows) and otherwise the very text it makes in
// memory, and Kelppack compiles a document with either line end to the
// same bytes on every platform.

#include "platform_differences.h"
#include "scene_round_trip.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class LineEnds : public testing::TestWithParam<SceneVersion> {};

TEST_P(LineEnds, AWrittenDocumentIsTheTextWithThePlatformsLineEnds)
{
    GeneratedScene scene = generateScene(7, GetParam(), {.size = 20});
    const std::vector<std::uint8_t> compiled = compileModel(scene);
    TempDir dir;
    writeFile(dir / "scene.cs", compiled);
    Warnings warnings;  // the generated names' bytes that XML does not allow
    decompileScene(dir / "scene.cs", dir / "scene.xml", {}, {}, warnings);

    const std::string written = readFile(dir / "scene.xml");
    const std::string text = decompile(compiled);
    ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_EQ(written, asTextFile(text));
#ifdef _WIN32
    for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1)) {
        ASSERT_EQ(written[at - 1], '\r') << "a line without CR at byte " << at;
    }
#endif
}

TEST_P(LineEnds, BothLineEndsCompileToTheSameBytes)
{
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GeneratedScene scene = generateScene(seed, GetParam());
        const std::vector<std::uint8_t> compiled = compileModel(scene);
        const std::string document = decompile(compiled);
        EXPECT_EQ(compileDocument(withCrLf(document)), compiled);
        EXPECT_EQ(compileDocument(document), compiled);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, LineEnds, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

}  // namespace
