#pragma once

#include "common/platform_text.h"

#include <filesystem>
#include <string>

// The word "-" as an input stands for standard input, and as an output for
// standard output. The run hands it to the converters as the path "-",
// which no other input or output can be (a file of that name is given as
// "./-"); the readers and writers of files look for it here.
inline bool isStandardStream(const std::filesystem::path& path)
{
    return path.native().size() == 1 && path.native()[0] == '-';
}

// How messages name an input or output: "<stdin>" or "<stdout>" for the
// standard streams.
inline constexpr const char* kStandardInputName = "<stdin>";
inline constexpr const char* kStandardOutputName = "<stdout>";

inline std::string nameOfInput(const std::filesystem::path& input)
{
    return isStandardStream(input) ? kStandardInputName : utf8Text(input);
}

inline std::string nameOfOutput(const std::filesystem::path& output)
{
    return isStandardStream(output) ? kStandardOutputName : utf8Text(output);
}
