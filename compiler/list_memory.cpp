/*
 * Serves list blocks from the thread's current list memory or from malloc, and sorts them apart
 * again on release.
 */
#include "list_memory.h"

#include <cstdlib>

namespace {

thread_local ChainedArena* newestListMemory = nullptr;
thread_local ListMemory* memoryInUse = nullptr;

}  // namespace

void* allocateListMemory(std::size_t size)
{
    if (memoryInUse) {
        if (void* block = memoryInUse->memory_.take(size)) return block;
    }
    // malloc(0) may return null, which would pass for exhausted memory, so an empty request takes
    // one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void releaseListMemory(void* block)
{
    if (!ListMemory::chainHolds(newestListMemory, block)) std::free(block);  // otherwise given back with its memory
}

ListMemory::ListMemory(std::size_t capacity) : ChainedArena(newestListMemory, capacity) {}

ListMemoryInUse::ListMemoryInUse(ListMemory& memory) : previous_(memoryInUse)
{
    memoryInUse = &memory;
}

ListMemoryInUse::~ListMemoryInUse()
{
    // Putting the previous memory back lets uses nest.
    memoryInUse = previous_;
}
