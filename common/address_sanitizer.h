#pragma once

// What memory handed out by hand tells AddressSanitizer, in the builds that
// have it (the test and fuzz builds): a poisoned byte is one the program
// must not touch, and touching it is one of the sanitizer's reports
// ("use-after-poison"). Elsewhere each of these does nothing.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KELP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELP_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KELP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

inline constexpr bool kAddressSanitizer =
#ifdef KELP_ADDRESS_SANITIZER
    true;
#else
    false;
#endif

// The sanitizer tracks memory in granules of this many bytes: a block that
// begins on one and is followed by a poisoned byte is guarded byte for byte.
inline constexpr std::size_t kPoisonGranule = 8;

inline void poisonMemory(const void* begin, std::size_t size)
{
#ifdef KELP_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(begin, size);
#else
    (void)begin;
    (void)size;
#endif
}

inline void unpoisonMemory(const void* begin, std::size_t size)
{
#ifdef KELP_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(begin, size);
#else
    (void)begin;
    (void)size;
#endif
}

// The first poisoned byte of [begin, begin + size), or nullptr when there is
// none (always nullptr without the sanitizer).
inline const char* firstPoisonedByte(const void* begin, std::size_t size)
{
#ifdef KELP_ADDRESS_SANITIZER
    return static_cast<const char*>(__asan_region_is_poisoned(const_cast<void*>(begin), size));
#else
    (void)begin;
    (void)size;
    return nullptr;
#endif
}
