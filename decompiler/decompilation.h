#pragma once

#include "accessor_names.h"
#include "file_findings.h"
#include "game_module.h"
#include "records.h"
#include "scene_bytes.h"
#include "scene_version.h"
#include "text_sink.h"

// Everything the record printers share while one file is decompiled. It
// lives for one file, except the run's game module. The printers see it
// read-only, but count what they find.
struct Decompilation {
    SceneBytes file;
    SceneVersion version = SceneVersion::None;
    RecordWords<HeaderField> header;
    AccessorNameTable accessorNames;  // empty in FIFA06
    const GameModule& module;
    TextSink& out;
    mutable FileFindings findings;
};

// The leading blanks of a line at nesting `level` (four per level).
constexpr std::string_view indent(int level)
{
    return std::string_view("                                        ").substr(0, 4 * static_cast<std::size_t>(level));
}
