// Writes the binary files Kelppack would write for generated scenes of every
// layout, for the cross-platform check (scripts/check-cross-platform.sh):
// small and larger scenes, with and without the format's losses.
//   write_generated_scenes <folder>

#include "compiler/write_scene.h"
#include "scene_generator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_generated_scenes <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (SceneVersion version : kAllSceneVersions) {
        for (std::uint64_t seed = 0; seed < 24; ++seed) {
            const SceneGeneratorOptions options{.avoidFormatLosses = seed % 3 != 0, .size = seed < 20 ? 4 : 80};
            GeneratedScene scene = generateScene(seed, version, options);
            const BinaryBuffer file = writeScene(scene.model, scene.version);
            const std::string name = "generated_" + std::string(versionName(version)) + "_" + std::to_string(seed) + ".cs";
            std::ofstream out(folder / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes().data()), static_cast<std::streamsize>(file.bytes().size()));
            if (!out) {
                std::fprintf(stderr, "write_generated_scenes: cannot write %s\n", (folder / name).string().c_str());
                return 1;
            }
        }
    }
    return 0;
}
