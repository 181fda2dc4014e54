#pragma once

// The conventions by which texts of an XML scene document stand for values
// of the binary scene file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A BoundingCenter: three comma-separated numbers (double quotes group).
// No value unless the text splits into exactly three fields; a field that is
// not a number, or too large for a float, reads as 0.
std::optional<std::array<float, 3>> toPoint(std::string_view text);

// True when a NameFormat stands for no name: "(null)" in any letter case.
bool isNullNameFormat(std::string_view nameFormat);

// A FIFA06 accessor text as its AccessorRef: the low 32 bits of the decimal
// number (as toUInt64 reads it), or 0xFFFFFFFF when it is not a number.
std::uint32_t accessorNumber(std::string_view accessorText);

// The text a DebugEntry's VarType is stored as. A type whose first four
// bytes are "list" is a list of integers: it is stored as "list" followed,
// for each number between the first "{" and the next "}", by a line feed and
// the number's low 32 bits as a signed decimal; parts that are not numbers
// are left out. Every other type is stored as it is.
std::string storedVarType(std::string_view varType);
