#pragma once

#include <atomic>
#include <cstdint>
#include <random>
#include <string>

// A fresh name for a temporary output file: ".kelp-" and six letters or
// digits, different from one call to the next and between processes. No
// extension, so that a directory run never takes it for an input. Creating
// the file exclusively settles the rare collision.
inline std::string temporaryFileName()
{
    static std::atomic<std::uint64_t> calls{0};
    std::random_device source;
    std::uint64_t state = (static_cast<std::uint64_t>(source()) << 32) ^ source() ^
                          (calls.fetch_add(1) * 0x9E3779B97F4A7C15u);
    std::string name = ".kelp-";
    for (int k = 0; k < 6; ++k, state /= 36) name += "0123456789abcdefghijklmnopqrstuvwxyz"[state % 36];
    return name;
}
