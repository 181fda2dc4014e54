#pragma once

// The text of a layer or variable name that a record refers to.

#include "decompiler/decompilation.h"
#include "scene/value_kind.h"

#include <cstdint>
#include <string_view>

// The name that `ref` refers to: in FIFA06 a number in the name table of
// `names` (past the table, the table's marker, counted among the file's
// findings), in the other layouts the offset of the string.
std::string_view sharedNameText(const Decompilation& scene, SharedNames names, std::uint32_t ref);
