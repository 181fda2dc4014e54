#pragma once

#include <cstdint>

// A small, fast pseudo-random source (SplitMix64) whose sequence depends on
// the seed alone, so a document generated twice with one seed is the same
// byte for byte on every machine.
struct RandomSource {
    std::uint64_t state = 0;
};

inline std::uint64_t nextRandom(RandomSource& random)
{
    std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A number in [0, bound); bound must not be 0.
inline std::uint32_t randomBelow(RandomSource& random, std::uint32_t bound)
{
    return static_cast<std::uint32_t>(((nextRandom(random) >> 32) * bound) >> 32);
}

// A number in [low, high].
inline std::uint32_t randomBetween(RandomSource& random, std::uint32_t low, std::uint32_t high)
{
    return low + randomBelow(random, high - low + 1);
}

// True in about percent out of 100 calls.
inline bool randomChance(RandomSource& random, std::uint32_t percent)
{
    return randomBelow(random, 100) < percent;
}

// A number in [0, bound) that favours the low end: the smaller of two draws,
// so that a few values are used often and many rarely, as in real scenes.
inline std::uint32_t randomFavouringLow(RandomSource& random, std::uint32_t bound)
{
    const std::uint32_t first = randomBelow(random, bound);
    const std::uint32_t second = randomBelow(random, bound);
    return first < second ? first : second;
}
