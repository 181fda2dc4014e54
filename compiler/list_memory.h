#pragma once

// Memory for the lists of a scene model (List<T>, scene_model.h). A model
// read from a large document has hundreds of thousands of small lists,
// which malloc would spread over tens of thousands of small pages, each a
// page fault of its own, and free one by one.
//
// While a ListMemoryInUse lives, new lists take their memory front to back
// from its ListMemory: one large block mapped with huge-page advice, given
// back only as a whole when the ListMemory goes, which must outlive every
// list made in it. Lists made at any other time, and lists that no longer
// fit, use malloc and free as usual. List memories are made, used and
// released on one thread.

#include "document_memory.h"

#include <cstddef>
#include <new>
#include <vector>

// `size` bytes from the list memory in use if it has room, otherwise from
// malloc; raises std::bad_alloc when neither has them.
void* allocateListMemory(std::size_t size);

// Gives back memory from allocateListMemory: nothing to do for memory in a
// list memory that still exists, which goes with it.
void releaseListMemory(void* block);

class ListMemory : public ChainedArena {
public:
    // `capacity` bytes of address space; pages become memory as they are used.
    explicit ListMemory(std::size_t capacity);

private:
    friend void* allocateListMemory(std::size_t size);
    friend void releaseListMemory(void* block);
};

// Makes `memory` the list memory in use while it lives.
class ListMemoryInUse {
public:
    explicit ListMemoryInUse(ListMemory& memory);
    ~ListMemoryInUse();
    ListMemoryInUse(const ListMemoryInUse&) = delete;
    ListMemoryInUse& operator=(const ListMemoryInUse&) = delete;

private:
    ListMemory* previous_;
};

// The allocator of the model's lists. It has no state: which memory a list
// gets is decided when it allocates, so lists move and swap freely.
template <typename T>
struct ListAllocator {
    using value_type = T;

    ListAllocator() = default;
    template <typename U>
    ListAllocator(const ListAllocator<U>& /*other*/) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateListMemory(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t /*count*/) noexcept { releaseListMemory(block); }

    friend bool operator==(const ListAllocator&, const ListAllocator&) { return true; }
};

template <typename T>
using List = std::vector<T, ListAllocator<T>>;
