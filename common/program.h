#pragma once

#include "command_line.h"
#include "run_conversions.h"

#include <functional>
#include <initializer_list>
#include <string_view>

// What distinguishes the two programs in their shared frame.
struct ProgramInfo {
    std::string_view name;             // "Kelpdump" or "Kelppack"; prefixes every message
    std::string_view usage;            // printed for -h, -help and --help
    std::string_view inputExtension;   // taken in directory mode, any letter case
    std::string_view outputExtension;  // given to every output file
    std::initializer_list<std::string_view> valueOptions;
};

// The whole run of a program: answers -h/-help/--help and --version on
// standard output, otherwise builds the CommandLine, lets `makeConverter`
// read its run-wide options, and converts every input.
//
// Exit status: 0 when no file failed, 1 when any file failed, 2 when an
// error ended the run (a file-system error, memory exhaustion), whose
// message goes to standard error.
int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<Converter(const CommandLine&)>& makeConverter);
