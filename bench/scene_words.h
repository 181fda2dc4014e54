#pragma once

#include "random_source.h"

#include <cstdint>
#include <string>
#include <string_view>

// The words that the names of a generated scene are made of: objects of a
// football stadium, their parts, layers, variables and texture tags. None
// holds a character that XML would need escaped (& < > " '), so names go
// into the document as they are.

std::uint32_t subjectCount();
std::string_view subjectWord(std::uint32_t index);  // "Crowd", "Floodlight", ...

std::string_view randomPartWord(RandomSource& random);  // "north", "roof", ...

// The Name of scene entry number index, unique within the document and the
// same on every call, so that scene calls can name any entry: e.g.
// "crowd_north_1234".
void appendEntryName(std::string& text, std::uint32_t index);

// A name pattern with one "%d" per argument, e.g. "ball_diffuse_%d" or
// "models/stand_roof_lod%d_%d".
void appendTextureFormat(std::string& text, std::uint32_t argumentCount, RandomSource& random);
void appendModelFormat(std::string& text, std::uint32_t argumentCount, RandomSource& random);

std::string_view randomTargetTag(RandomSource& random);  // "DIFF", "ENV", ...

// Layer and variable names come from smaller pools, so that FIFA06 files
// share them through their name tables: e.g. "crowd_shadow", "kit_colour".
void appendLayerName(std::string& text, RandomSource& random);
void appendVariableName(std::string& text, RandomSource& random);

std::string_view randomPoolWord(RandomSource& random);  // "stadium", "crowd", ...

// A DebugEntry VarType as the decompiler prints it: a plain type such as
// "float", or a list such as "list { 1,2,30 }" (or the empty "list {  }").
void appendDebugVarType(std::string& text, RandomSource& random);
