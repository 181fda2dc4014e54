#pragma once

// A block of memory that grows without copying what it holds where the
// system can move its pages: on Linux a mapping of its own, which grows by
// moving its pages to a larger mapping (its fresh pages are the system's
// zero pages until written); elsewhere a heap block, which realloc can move
// without copying when it is large. A block that cannot be had is none
// (nullptr); growing keeps the old block when it fails.

#include <cstddef>
#include <cstdint>

std::uint8_t* newGrowableBlock(std::size_t size);

// `block` of `size` bytes, grown to `grown` bytes with its bytes kept.
std::uint8_t* grownBlock(std::uint8_t* block, std::size_t size, std::size_t grown);

// Gives back `block` of `size` bytes; none is nothing to give back.
void releaseGrowableBlock(std::uint8_t* block, std::size_t size);
