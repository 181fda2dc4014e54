#pragma once

// The hash by which a TextNumbering places its texts: cheap for the short
// names and accessor texts of a scene, eight bytes at a time, mixed well in
// its upper 32 bits, which choose the place and are kept beside the number
// (the last multiplication carries every bit up into them). Inline, as
// every lookup of a text starts with it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace text_hash {

inline std::uint64_t loadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline std::uint32_t loadHalfWord(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The last bytes of a text that does not end on a multiple of eight, as one
// word, read without reaching past the text: a text of eight bytes or more
// gives its last eight (overlapping the words already taken), a shorter one
// is put together from at most two overlapping loads.
inline std::uint64_t tailWord(const char* text, std::size_t size)
{
    if (size >= 8) return loadWord(text + size - 8);
    if (size >= 4) return loadHalfWord(text) | (std::uint64_t{loadHalfWord(text + size - 4)} << 32);
    const auto byte = [text](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(text[k])}; };
    return byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16);
}

}  // namespace text_hash

// The length is mixed in first, so texts whose words overlap differently do
// not meet by construction; `seed` is chosen for each run.
inline std::uint64_t textHash(std::string_view text, std::uint64_t seed)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = ((size + 1) ^ seed) * kMultiplier;
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8) {
        hash = (hash ^ text_hash::loadWord(bytes + k)) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (k < size) hash = (hash ^ text_hash::tailWord(bytes, size)) * kMultiplier;
    hash ^= hash >> 29;
    return hash * 0xBF58476D1CE4E5B9u;
}

// The half of a text's hash that a numbering keeps and places it by.
inline std::uint32_t textHashHalf(std::string_view text, std::uint64_t seed)
{
    return static_cast<std::uint32_t>(textHash(text, seed) >> 32);
}
