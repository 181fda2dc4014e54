// Writes the seed corpora of the fuzz targets: for generated scenes of every
// layout, the binary file Kelppack writes (a seed of fuzz_decompile) and its
// document (a seed of fuzz_compile). The example scenes are added beside
// them by fuzz/make-corpus.sh.

#include "compiler/write_scene.h"
#include "decompiler/decompile_scene.h"
#include "files.h"
#include "scene_generator.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_seed_corpus <scene folder> <document folder>\n");
        return 2;
    }
    const std::filesystem::path scenes = argv[1];
    const std::filesystem::path documents = argv[2];
    std::filesystem::create_directories(scenes);
    std::filesystem::create_directories(documents);
    const GameModule module{.ModuleName = "game.exe", .BaseAddress = 0x00400000};
    for (SceneVersion version : kAllSceneVersions) {
        for (std::uint64_t seed = 0; seed < 8; ++seed) {
            // Small scenes keep the fuzzers fast; half of them with the
            // format's losses.
            GeneratedScene scene = generateScene(seed, version, {.avoidFormatLosses = seed % 2 == 0, .size = 2});
            const BinaryBuffer file = writeScene(scene.model, scene.version);
            const std::string document = decompileToText(file.bytes(), module);
            const std::string name = "generated_" + std::string(versionName(version)) + "_" + std::to_string(seed);
            writeFile(scenes / (name + ".cs"), file.bytes());
            writeFile(documents / (name + ".xml"), document);
        }
    }
    return 0;
}
