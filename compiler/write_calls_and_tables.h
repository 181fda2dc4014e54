#pragma once

// What follows the texture and model blocks in a scene file, steps 6 to 10
// of writeScene: the debug entries, the scene calls, the FIFA06 name tables,
// the CL0405 unknown entries and the accessor name table.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"

// The DebugEntry records, then for each its three padded strings (a "list"
// type rewritten).
void writeDebugEntries(SceneWriter& writer, List<DebugEntry>& debugEntries);

// The SceneCall records; a TargetEntry is resolved to the index of the first
// entry of that name (0 when none has it), kept in the word of its CallKind.
void writeSceneCalls(SceneWriter& writer, List<SceneCall>& sceneCalls, const List<SceneEntry>& sceneEntries);

// FIFA06: the LayerNameTable and VariableNameTable slot arrays, then the
// names, each preceded by padding to a multiple of 4.
void writeNameTables(SceneWriter& writer);

// CL0405: the UnknownEntry records.
void writeUnknownEntries(SceneWriter& writer, List<UnknownEntry>& entries);

// Every version but FIFA06: the accessor names by number, each padded to a
// multiple of 4.
void writeAccessorNameTable(SceneWriter& writer);
