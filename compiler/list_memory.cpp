#include "list_memory.h"

#include <cstdlib>

namespace {

thread_local ListMemory* newestMemory = nullptr;
thread_local ListMemory* memoryInUse = nullptr;

}  // namespace

void* allocateListMemory(std::size_t size)
{
    if (memoryInUse) {
        if (void* block = memoryInUse->memory_.take(size)) return block;
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void releaseListMemory(void* block)
{
    for (const ListMemory* memory = newestMemory; memory; memory = memory->older_) {
        if (memory->memory_.holds(block)) return;  // given back with the memory
    }
    std::free(block);
}

ListMemory::ListMemory(std::size_t capacity) : memory_(capacity)
{
    older_ = newestMemory;
    newestMemory = this;
}

ListMemory::~ListMemory()
{
    for (ListMemory** link = &newestMemory; *link; link = &(*link)->older_) {
        if (*link == this) {
            *link = older_;
            break;
        }
    }
}

ListMemoryInUse::ListMemoryInUse(ListMemory& memory) : previous_(memoryInUse)
{
    memoryInUse = &memory;
}

ListMemoryInUse::~ListMemoryInUse()
{
    memoryInUse = previous_;
}
