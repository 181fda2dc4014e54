// Writes the hostile inputs at full size into a folder, for measuring the
// time and memory the programs take on them (measure-hostile.sh).

#include "files.h"
#include "hostile_inputs.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_hostile_inputs <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // This also creates the folder itself, and directories that exist already are no error.
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "documents");
    for (SceneVersion version : kAllSceneVersions) {
        const std::string name(versionName(version));
        // The largest count a header word can hold; multiplied by a record size it no longer fits
        // 32 bits.
        writeFile(folder / "scenes" / ("huge_entry_count_" + name + ".cs"),
                  hugeCountFile(version, HeaderField::SceneEntryCount, 0xFFFFFFFF));
        writeFile(folder / "scenes" / ("self_referring_" + name + ".cs"), selfReferringFile(version, 1 << 20));
        // 20,000 names of 1 MiB come to about 20 GB of text from one stored copy. The fill is a
        // double quote, which has to be escaped inside a double-quoted XML attribute, so the
        // output can grow further still.
        writeFile(folder / "scenes" / ("shared_string_" + name + ".cs"),
                  sharedLongStringFile(version, 20000, 1 << 20, '"'));
        // For a header without this count, setHeader would find no field to set and the file would
        // be a plain empty scene.
        if (hasAccessorNameTable(version)) {
            writeFile(folder / "scenes" / ("huge_accessor_count_" + name + ".cs"),
                      hugeCountFile(version, HeaderField::AccessorNameCount, 0xFFFFFFFF));
        }
    }
    // About 70 MB of tags, 7 bytes a level; the next document is about 60 MB, 12 bytes an element.
    writeFile(folder / "documents" / "deeply_nested.xml", deeplyNestedDocument(10'000'000));
    writeFile(folder / "documents" / "tiny_elements.xml", manyTinyElementsDocument(5'000'000));
    writeFile(folder / "documents" / "entity_expansion.xml", entityExpansionDocument());
    writeFile(folder / "documents" / "external_entity.xml", externalEntityDocument("/etc/passwd"));
    return 0;
}
