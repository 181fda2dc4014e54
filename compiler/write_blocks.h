#pragma once

// The texture and model blocks of a scene entry, written in three walks
// over all entries: first the block records (right after the entry's
// strings), then their contents, then the texture name formats, the texture
// format arguments and (outside FIFA06) the layer and variable names.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"

// Walk 1: points the entry's block offsets here and writes its TexBlock and
// ModelBlock records.
void writeBlockRecords(SceneWriter& writer, SceneEntry& entry);

// Walk 2: the TexBlock names, the Texture records, the TextureAssignment
// records, then each ModelBlock's name format, format arguments, layer
// options, variables and (FIFA2003) light configuration.
void writeBlockContents(SceneWriter& writer, SceneEntry& entry);

// Walk 3: each Texture's name format and format arguments, then (outside
// FIFA06) the names of the layer options and variables.
void writeBlockStrings(SceneWriter& writer, SceneEntry& entry);
