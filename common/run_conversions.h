#pragma once

#include "command_line.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

// Converts one input file into one output file. A file that cannot be
// converted raises ConversionFailure; any other exception ends the run.
using Converter = std::function<void(const std::filesystem::path& input, const std::filesystem::path& output)>;

struct ConversionSummary {
    unsigned converted = 0;
    unsigned failed = 0;
};

// Resolves the options "i" and "o" to paths, chooses single-file or
// directory mode and calls `convert` once per input file, strictly one after
// another. Each failed file gets one line "<programName>: <input>: <reason>"
// on `diagnostics`, and the run goes on. An output that names the input file
// itself is never written. Errors of the file system (listing a directory,
// querying a status) leave this function as std::filesystem::filesystem_error.
ConversionSummary runConversions(const CommandLine& commandLine, std::string_view inputExtension,
                                 std::string_view outputExtension, const Converter& convert,
                                 std::string_view programName, std::ostream& diagnostics);
