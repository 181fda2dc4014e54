#pragma once

#include "decompiler/text_sink.h"

#include <charconv>
#include <cstdint>

// Writes `value` as a signed decimal number (a %d field).
inline void putDecimal(TextSink& out, std::int32_t value)
{
    char digits[16];
    const auto size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    if (size > sizeof digits) __builtin_unreachable();  // said for the optimiser, which sees the sink's copies
    out.put(std::string_view(digits, size));
}

// Writes `value` in upper-case hexadecimal without prefix or leading zeros
// (a %X field).
inline void putUpperHex(TextSink& out, std::uint32_t value)
{
    char digits[8];
    std::size_t size = 0;
    do {
        digits[7 - size++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    out.put(std::string_view(digits + 8 - size, size));
}
