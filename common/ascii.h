#pragma once

#include <string>
#include <string_view>

// Lower-cases the ASCII letters A to Z, byte by byte; every other byte,
// bytes of 128 and above included, is copied unchanged.
inline std::string toLower(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}
