#pragma once

#include "decompiler/accessor_names.h"
#include "decompiler/file_findings.h"
#include "decompiler/game_module.h"
#include "decompiler/scene_tally.h"
#include "decompiler/text_sink.h"
#include "scene/records.h"
#include "scene/scene_bytes.h"
#include "scene/scene_version.h"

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
    SceneTally* tally = nullptr;  // counts what is printed, for a listing; none in a conversion
};

// The leading blanks of a line at nesting `level` (four per level).
constexpr std::string_view indent(int level)
{
    return std::string_view("                                        ").substr(0, 4 * static_cast<std::size_t>(level));
}
