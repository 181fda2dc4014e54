#pragma once

// The printers of the document's sections. Each reads its records by
// absolute offset and writes their elements as soon as their values are
// known; every count is checked against the file size before it is followed.

#include "decompiler/decompilation.h"

#include <cstdint>

// "    <SceneEntries>" ... with every scene entry and its blocks.
void printSceneEntries(const Decompilation& scene);

// The TexBlocks and ModelBlocks sections of one scene entry.
void printTexBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry);
void printModelBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry);

// The top-level SceneCalls, DebugEntries and UnknownEntriesCL0405 sections.
void printSceneCalls(const Decompilation& scene);
void printDebugEntries(const Decompilation& scene);
void printUnknownEntries(const Decompilation& scene);
