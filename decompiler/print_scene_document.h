#pragma once

#include "common/warnings.h"
#include "decompiler/game_module.h"
#include "decompiler/scene_tally.h"
#include "decompiler/text_sink.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <span>

// The one pass that turns the bytes of a scene file into its XML document,
// written into `out` line by line, and adds to `warnings` where the file is
// not what it claims (see file_warnings.h). Returns the file's version; a
// file with the magic but no known layout signature gets the "UNKNOWN"
// document and returns SceneVersion::None. A file without the magic (see
// scene_file_refusal.h) and a malformed file raise ConversionFailure, the
// first before anything is printed.
// A `tally` counts the records printed and keeps the entries' names.
SceneVersion printSceneDocument(std::span<const std::uint8_t> sceneFile, const GameModule& module, TextSink& out,
                                Warnings& warnings, SceneTally* tally = nullptr);

// The most text one input may produce: 256 bytes per input byte and 16 MiB.
std::uint64_t documentSizeLimit(std::uint64_t inputSize);
