#pragma once

#include "scene/records.h"

#include <cstdint>
#include <cstring>
#include <span>

// True when `bytes` begin with the magic of every scene file, the bytes
// "SGSM" (kSceneMagic as a little-endian word), whatever follows.
inline bool beginsWithSceneMagic(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4) return false;
    std::uint32_t word;
    std::memcpy(&word, bytes.data(), 4);
    return word == kSceneMagic;
}
