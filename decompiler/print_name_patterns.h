#pragma once

// The name pattern of a texture or a model block.

#include "decompiler/decompilation.h"

#include <cstdint>

// The NameFormat string, "(null)" for offset 0.
void putNameFormat(const Decompilation& scene, std::uint32_t nameFormatOffset);

// Its "<FormatArguments>" element at nesting `level`, with one
// FormatArgumentAccessor line per argument.
void printFormatArguments(const Decompilation& scene, std::uint32_t count, std::uint32_t offset, int level);
