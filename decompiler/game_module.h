#pragma once

#include "common/command_line.h"

#include <cstdint>
#include <string>

// The game module that FIFA06 accessor numbers are related to: accessor n
// lives at BaseAddress + 4 × n in the module file ModuleName. Fixed once per
// run; a BaseAddress of 0 writes no address comments.
struct GameModule {
    std::string ModuleName;  // empty when the base address was given as a number
    std::uint32_t BaseAddress = 0;
};

// The module named by the option "baseAddress": a known game id (any letter
// case), else the option read as a number (decimal, or hexadecimal after
// "0x"); no module when the option is absent or not a number.
GameModule gameModuleFromOption(const CommandLine& commandLine);
