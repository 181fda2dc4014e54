#pragma once

// What the processor the program runs on can do beyond what the program
// was built for. A walk over many bytes may keep a second form of itself,
// built for wider instructions with [[gnu::target(KELP_WIDE_TARGET)]]
// (where KELP_WIDE_TARGET is defined), and take it when
// processorHasWideTarget() says the processor has them.

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// 32 bytes per vector instruction, and the bit instructions that find and
// take off the lowest set bit in one each.
#define KELP_WIDE_TARGET "avx2,bmi"
#endif

inline bool processorHasWideTarget()
{
#ifdef KELP_WIDE_TARGET
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
#else
    return false;
#endif
}
