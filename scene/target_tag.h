#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A TextureAssignment's TargetTag: up to four 8-bit characters c0 c1 c2 c3,
// padded with zero bytes, stored in reverse order. Read as a little-endian
// word the field is c0 << 24 | c1 << 16 | c2 << 8 | c3.

// Packs the first characters of `tag` (at most four, stopping at a zero
// byte) into the field's word.
inline std::uint32_t packTargetTag(std::string_view tag)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && i < tag.size() && tag[i] != '\0'; ++i) {
        word |= std::uint32_t{static_cast<unsigned char>(tag[i])} << (24 - 8 * i);
    }
    return word;
}

// The characters of a packed tag up to the first zero byte.
inline std::string unpackTargetTag(std::uint32_t word)
{
    std::string tag;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((word >> shift) & 0xFF);
        if (c == '\0') break;
        tag.push_back(c);
    }
    return tag;
}
