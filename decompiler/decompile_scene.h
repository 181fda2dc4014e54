#pragma once

#include "common/run_conversions.h"
#include "common/warnings.h"
#include "decompiler/game_module.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// The whole XML document for the bytes of one scene file. A file with the
// magic but no known layout signature gets the "UNKNOWN" document; a file
// without the magic ("not a scene file", or "this is an XML document; ...")
// and a malformed one (counts that cannot fit in the file, a document past
// its size limit) raise ConversionFailure. The second form adds to
// `warnings` where the file is not what it claims.
std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module);
std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module, Warnings& warnings);

// Decompiles the scene file `input` into the document `output`, which
// appears complete or not at all, and adds to `warnings` where the file is
// not what it claims (a file with the magic but an unknown layout still
// gets its "UNKNOWN" document, with a warning). Any failure for this file
// (the input cannot be read or is no scene file, the output cannot be
// written, the input is malformed) raises ConversionFailure. An existing
// document that differs from the new one is kept under
// keepDifferingOutput (ExistingOutputKept). Under -check no file is
// created, but the document is still compared with an existing one.
// Returns the file's version (None: not recognised).
SceneVersion decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                    const GameModule& module, const ConversionOptions& options, Warnings& warnings);

// Lists the scene file `input` on standard output (see scene_listing.h),
// writing no file. Its warnings and failures are those of a conversion.
SceneVersion listScene(const std::filesystem::path& input, const GameModule& module, Warnings& warnings);
