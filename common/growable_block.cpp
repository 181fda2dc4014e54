/*
 * Gets, grows and releases raw byte blocks, through page mappings on Linux and the C heap
 * elsewhere; growth may move a block, so its result replaces the old pointer, while a null result
 * leaves the old block for the caller to release.
 */
#include "common/growable_block.h"

#ifdef __linux__
#include <sys/mman.h>
#else
#include <cstdlib>
#endif

#ifdef __linux__

std::uint8_t* newGrowableBlock(std::size_t size)
{
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap signals failure with MAP_FAILED, which is not null.
    return block == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(block);
}

std::uint8_t* grownBlock(std::uint8_t* block, std::size_t size, std::size_t grown)
{
    void* moved = ::mremap(block, size, grown, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(moved);
}

void releaseGrowableBlock(std::uint8_t* block, std::size_t size)
{
    if (block) ::munmap(block, size);
}

#else

std::uint8_t* newGrowableBlock(std::size_t size)
{
    return static_cast<std::uint8_t*>(std::malloc(size));
}

std::uint8_t* grownBlock(std::uint8_t* block, std::size_t /*size*/, std::size_t grown)
{
    return static_cast<std::uint8_t*>(std::realloc(block, grown));
}

void releaseGrowableBlock(std::uint8_t* block, std::size_t /*size*/)
{
    std::free(block);
}

#endif
