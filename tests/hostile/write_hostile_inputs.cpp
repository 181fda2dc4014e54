// Writes the hostile inputs at full size into a folder, for measuring the
// time and memory the programs take on them (measure-hostile.sh).

#include "hostile_inputs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void save(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) { save(path, bytes.data(), bytes.size()); }
void save(const std::filesystem::path& path, const std::string& text) { save(path, text.data(), text.size()); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_hostile_inputs <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "documents");
    for (SceneVersion version : kAllSceneVersions) {
        const std::string name(versionName(version));
        save(folder / "scenes" / ("huge_entry_count_" + name + ".cs"),
             hugeCountFile(version, HeaderField::SceneEntryCount, 0xFFFFFFFF));
        save(folder / "scenes" / ("self_referring_" + name + ".cs"), selfReferringFile(version, 1 << 20));
        save(folder / "scenes" / ("shared_string_" + name + ".cs"),
             sharedLongStringFile(version, 20000, 1 << 20, '"'));
        if (hasAccessorNameTable(version)) {
            save(folder / "scenes" / ("huge_accessor_count_" + name + ".cs"),
                 hugeCountFile(version, HeaderField::AccessorNameCount, 0xFFFFFFFF));
        }
    }
    save(folder / "documents" / "deeply_nested.xml", deeplyNestedDocument(10'000'000));
    save(folder / "documents" / "tiny_elements.xml", manyTinyElementsDocument(5'000'000));
    save(folder / "documents" / "entity_expansion.xml", entityExpansionDocument());
    save(folder / "documents" / "external_entity.xml", externalEntityDocument("/etc/passwd"));
    return 0;
}
