// Whatever the bytes, the decompiler writes a document that loads as XML,
// or reports the file as malformed, or refuses a file without the scene
// file's magic; it never writes something else.

#include "common/conversion_failure.h"
#include "scene/layout_signature.h"
#include "scene/records.h"
#include "scene/scene_magic.h"
#include "scene_round_trip.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <random>

namespace {

// Damages `file` in one of a few ways: random bytes, a random word set to a
// small or a huge number (counts and offsets), or the end cut off.
void mutate(std::vector<std::uint8_t>& file, std::mt19937_64& random)
{
    if (file.empty()) return;
    const std::size_t at = random() % file.size();
    switch (random() % 4) {
    case 0:
        for (int i = 0; i < 4; ++i) file[random() % file.size()] = static_cast<std::uint8_t>(random());
        break;
    case 1:
    case 2: {
        const std::uint32_t word = random() % 2 ? static_cast<std::uint32_t>(random() % 64)
                                                : static_cast<std::uint32_t>(random());
        for (std::size_t i = 0; i < 4 && (at & ~std::size_t{3}) + i < file.size(); ++i) {
            file[(at & ~std::size_t{3}) + i] = static_cast<std::uint8_t>(word >> (8 * i));
        }
        break;
    }
    default: file.resize(at); break;
    }
}

bool loadsAsXml(const std::string& document)
{
    pugi::xml_document xml;
    return static_cast<bool>(xml.load_buffer(document.data(), document.size()));
}

class DecompilerOutputProperty : public testing::TestWithParam<SceneVersion> {};

TEST_P(DecompilerOutputProperty, DamagedFilesGiveLoadableDocumentsOrFail)
{
    const GameModule module{.ModuleName = "game.exe", .BaseAddress = 0x00400000};
    std::mt19937_64 random(static_cast<std::uint64_t>(GetParam()));
    int failed = 0;
    int written = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        GeneratedScene scene = generateScene(seed, GetParam(), {.avoidFormatLosses = false});
        const std::vector<std::uint8_t> compiled = compileModel(scene);
        for (int round = 0; round < 10; ++round) {
            std::vector<std::uint8_t> damaged = compiled;
            for (int times = 1 + static_cast<int>(random() % 3); times > 0; --times) mutate(damaged, random);
            // Damage to the magic makes a file that is no scene file at all:
            // refused, whatever follows.
            const bool sceneFile = beginsWithSceneMagic(damaged);
            try {
                const std::string document = decompileToText(damaged, module);
                ++written;
                ASSERT_TRUE(sceneFile) << "seed " << seed << " round " << round << "\n" << document;
                ASSERT_TRUE(loadsAsXml(document)) << "seed " << seed << " round " << round << "\n" << document;
            } catch (const ConversionFailure& failure) {
                const std::string_view reason = failure.what();
                if (sceneFile) {
                    ++failed;
                    EXPECT_TRUE(reason.starts_with("malformed scene file: ")) << reason;
                } else {
                    EXPECT_TRUE(reason == "not a scene file" ||
                                reason == "this is an XML document; Kelppack compiles documents")
                        << reason;
                }
            }
        }
    }
    // Both outcomes occur for scene files, so the damage reaches the counts
    // and the texts.
    EXPECT_GT(written, 0);
    EXPECT_GT(failed, 0);
}

// Random words after the magic and the signature of the layout, so that the
// header, the counts and the offsets are all random.
TEST_P(DecompilerOutputProperty, RandomFilesOfTheLayoutGiveLoadableDocumentsOrFail)
{
    std::mt19937_64 random(100 + static_cast<std::uint64_t>(GetParam()));
    int failed = 0;
    int written = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes;
        auto putWord = [&](std::uint32_t word) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        };
        putWord(kSceneMagic);
        for (std::uint32_t word : layoutSignature(GetParam())) putWord(word);
        for (std::size_t words = random() % 128; words > 0; --words) {
            // Mostly small numbers, so that counts and offsets often fit.
            putWord(random() % 3 ? static_cast<std::uint32_t>(random() % 256) : static_cast<std::uint32_t>(random()));
        }
        try {
            const std::string document = decompile(bytes);
            ++written;
            ASSERT_TRUE(loadsAsXml(document)) << "round " << round << "\n" << document;
        } catch (const ConversionFailure&) {
            ++failed;
        }
    }
    // Both outcomes occur, so some documents were checked and the random
    // counts reach the bounds checks.
    EXPECT_GT(written, 0);
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, DecompilerOutputProperty, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

}  // namespace
