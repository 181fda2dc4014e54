#pragma once

// Byte-string operations with which the compiler reads the values of an XML
// scene document. None of them fails outward: a text that is not a number
// reads as the fallback its caller documents.

#include "ascii.h"  // toLower

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// `text` without the blanks, tabs, CRs and LFs at its start and end.
std::string_view trim(std::string_view text);

enum class EmptyFields { Keep, Drop };
enum class QuoteGrouping { Off, On };

// Splits `text` at commas into trimmed fields. A CR or LF ends the text,
// also inside quotes. With QuoteGrouping::On a double quote switches
// grouping on and off and is dropped, and a comma inside quotes is an
// ordinary byte; with Off double quotes are ordinary bytes. With
// EmptyFields::Keep a text with n separating commas gives n + 1 fields (the
// empty text gives one empty field); with Drop, fields that are empty after
// trimming are left out.
std::vector<std::string> splitFields(std::string_view text, EmptyFields emptyFields, QuoteGrouping quoting);

// The text as strtof reads it: leading white space, a number, trailing text
// ignored. A value below the normal float range reads as strtof gives it (a
// subnormal or a signed zero). A text that does not start with a number,
// and a value too large for a float, read as 0.
float toFloat(std::string_view text);

// A decimal number as strtoull reads it in base 10: leading white space, one
// optional sign (a minus negates modulo 2^64, so -1 is the largest value),
// digits, trailing text ignored. No value when there is no digit or the
// number does not fit in 64 bits.
std::optional<std::uint64_t> toUInt64(std::string_view text);

// An integer attribute (ObjectId, RenderSlot, Order, ...): leading white
// space, one optional sign, then "0x" or "0X" and hexadecimal digits, or
// decimal digits; reading stops at the first byte that is not a digit, and
// no digits read as 0. Without a minus sign the value saturates at
// 4294967295. With a minus sign the number is read as a signed 32-bit value
// clamped to -2147483648 and stored in two's complement, so "-5" gives
// 0xFFFFFFFB and "-99999999999" gives 0x80000000.
std::uint32_t toUnsignedInteger(std::string_view text);
