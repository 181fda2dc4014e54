#pragma once

// What the end-to-end runs of the programs look at: every file of a folder
// with its bytes, and the bundled example scenes and documents.

#include "files.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

inline const std::filesystem::path kExamples = KELP_EXAMPLES_DIR;

// Every file of the folder (not below it) with its bytes.
inline std::map<std::string, std::string> filesOf(const std::filesystem::path& directory)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        files[entry.path().filename().string()] = entry.is_regular_file() ? readFile(entry.path()) : "(directory)";
    }
    return files;
}

// An example file by its name under examples/ ("kits_fifa2004.cs",
// "source/kits_fifa2004.xml").
inline std::string exampleBytes(std::string_view name)
{
    return readFile(kExamples / name);
}
