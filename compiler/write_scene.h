#pragma once

// Lays a scene model out as the binary scene file of `version`. The order
// of the writing steps fixes every offset of the file:
//  1. the header;
//  2. the scene entry records;
//  3. for each entry: its pool name and name, its TexBlock and ModelBlock
//     records;
//  4. for each entry: the contents of its blocks;
//  5. for each entry: texture name formats and format arguments, and the
//     layer and variable names (not FIFA06);
//  6. the debug entries with their strings; 7. the scene calls;
//  8. FIFA06: the layer and variable name tables;
//  9. CL0405: the unknown entries;
// 10. not FIFA06: the accessor name table.
// Accessor names are numbered in the order in which these steps first
// write them. Every pointer is written as a slot when its record is written
// and filled in just before its target is placed; the slot positions are
// kept in the model's ...Slot fields, which is all the writer changes in it.
//
// The model is written as it is; with no version it is the 48-byte header
// (a document without a version leaves the model's lists empty). Raises
// ConversionFailure when the file would pass 4 GiB - 1 bytes.

#include "compiler/binary_buffer.h"
#include "compiler/scene_model.h"
#include "scene/scene_version.h"

BinaryBuffer writeScene(SceneModel& model, SceneVersion version);
