#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Appending values to document text the way the decompiler prints them.

// A signed decimal, as printf's %d prints it.
inline void appendDecimal(std::string& text, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// A single-precision value widened to double and printed with %g.
inline void appendFloat(std::string& text, float value)
{
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%g", static_cast<double>(value));
    text.append(digits, static_cast<std::size_t>(length));
}

// The text with its ASCII capitals lowered, e.g. "Floodlight" as "floodlight".
inline void appendLowered(std::string& text, std::string_view word)
{
    for (char c : word) text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}
