#pragma once

// The listing of one scene file (Kelpdump -list): tab-separated lines, each
// beginning with the file's name, that a person reads and cut or awk take
// apart:
//
//   <file>  layout  FIFA2004
//   <file>  bytes   2048
//   <file>  <record kind>  <count>     for every record kind of the layout
//   <file>  entry   <name>             for every scene entry, in order
//
// The record kinds are named as the document's elements are (SceneEntry,
// TexBlock, ...; the name tables as AccessorName, LayerName, VariableName).
// A file of an unknown layout has the first two lines only.

#include "decompiler/scene_tally.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

std::string sceneListing(std::string_view fileName, std::span<const std::uint8_t> sceneFile, SceneVersion version,
                         const SceneTally& tally);

// `text` for one field of a listing line: a tab as \t, a line feed as \n, a
// backslash as \\, and every byte that is not part of a printable UTF-8
// character (control characters, DEL, the C1 controls, bytes of no valid
// sequence) as \xHH; everything else as it is.
std::string listingField(std::string_view text);
