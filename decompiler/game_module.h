#pragma once

#include "common/command_line.h"

#include <cstdint>
#include <string>
#include <vector>

// The game module that FIFA06 accessor numbers are related to: accessor n
// lives at BaseAddress + 4 × n in the module file ModuleName. Fixed once per
// run; a BaseAddress of 0 writes no address comments.
struct GameModule {
    std::string ModuleName;  // empty when the base address was given as a number
    std::uint32_t BaseAddress = 0;
};

// What the option "baseAddress" asks for, and what about its text is worth
// a warning at the start of the run.
struct GameModuleOption {
    GameModule module;
    std::vector<std::string> warnings;
};

// The module named by the option "baseAddress": a known game id (any letter
// case), else the option read as a number (decimal, or hexadecimal after
// "0x"; see CommandLine::getInt); no module when the option is absent or
// not a number. It never fails, but it tells where the reading departs from
// the text: a value that is neither a game id nor a number (with a "did you
// mean" for a near miss of a game id), a number followed by other text, a
// number outside the signed 32-bit range. An absent option, a game id and a
// number as a whole (0 among them, the explicit "no comments") are not
// warned about.
GameModuleOption gameModuleFromOption(const CommandLine& commandLine);

// The warning at the end of a run whose module gives address comments when
// none of its scenes was FIFA06, the only layout they are written for.
std::vector<std::string> unusedGameModuleWarnings(const GameModule& module, bool anyFifa06Scene);
