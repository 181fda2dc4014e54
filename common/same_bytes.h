#pragma once

// Whether two texts of the same size hold the same bytes, compared a word
// at a time, the last words overlapping, without a call: for the short
// names and accessor texts that reading a document compares by the million.

#include <cstddef>
#include <cstdint>
#include <cstring>

inline bool sameBytes(const char* a, const char* b, std::size_t size)
{
    const auto word = [](const char* bytes) {
        std::uint64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    const auto halfWord = [](const char* bytes) {
        std::uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    };
    if (size > 16) {
        for (std::size_t k = 0; k + 8 < size; k += 8) {
            if (word(a + k) != word(b + k)) return false;
        }
        return word(a + size - 8) == word(b + size - 8);
    }
    if (size >= 8) return word(a) == word(b) && word(a + size - 8) == word(b + size - 8);
    if (size >= 4) return halfWord(a) == halfWord(b) && halfWord(a + size - 4) == halfWord(b + size - 4);
    for (std::size_t k = 0; k < size; ++k) {
        if (a[k] != b[k]) return false;
    }
    return true;
}
