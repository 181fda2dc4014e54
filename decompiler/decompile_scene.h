#pragma once

#include "game_module.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// The whole XML document for the bytes of one scene file. A file that is
// not a recognised scene file gets the "UNKNOWN" document; a malformed one
// (counts that cannot fit in the file, a document past its size limit)
// raises ConversionFailure.
std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module);

// Decompiles the scene file `input` into the document `output`, which
// appears complete or not at all. Any failure for this file (the input
// cannot be read, the output cannot be written, the input is malformed)
// raises ConversionFailure. An unrecognised file still gets its "UNKNOWN"
// document, with a warning on standard error.
void decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                    const GameModule& module);
