#pragma once

// The memory of one document being compiled: a std::pmr::memory_resource
// that its owner hands to everything it makes in it, and that gives all of
// it back at once when it goes.
//
// It hands out its MemoryRegion front to back by moving a mark forward: a
// large document's hundreds of thousands of small lists and texts then lie
// side by side on a few hundred huge pages, and nothing is given back block
// by block. When the region is used up, further blocks come the same way
// from runs taken from the heap, each twice the one before, which also go
// with the memory.
//
// Every build hands out memory this way. Under AddressSanitizer (the test
// and fuzz builds) the memory also tells the sanitizer what may be touched:
// every block begins on a granule of the sanitizer and is followed by
// poisoned bytes, what is not handed out is poisoned, a block given back is
// poisoned again, and so is everything when the memory goes. Reaching past
// a block, or using it after its release or after the memory is gone, is
// then one of the sanitizer's reports ("use-after-poison").

#include "common/memory_region.h"

#include <cstddef>
#include <memory_resource>

class DocumentMemory final : public std::pmr::memory_resource {
public:
    // A region of `capacity` bytes of address space (pages become memory
    // only as they are used).
    explicit DocumentMemory(std::size_t capacity);
    ~DocumentMemory() override;
    DocumentMemory(const DocumentMemory&) = delete;
    DocumentMemory& operator=(const DocumentMemory&) = delete;

    // For a user that gives blocks back without their size (the XML
    // library): `size` bytes aligned for any type, and their release.
    void* allocateUnsized(std::size_t size) { return allocate(size == 0 ? 1 : size, alignof(std::max_align_t)); }
    void releaseUnsized(void* block);

private:
    // The header of a run taken from the heap; its bytes follow it.
    struct HeapRun {
        HeapRun* previous = nullptr;
        std::size_t size = 0;  // of the bytes
        char* bytes() { return reinterpret_cast<char*>(this + 1); }
    };

    void* do_allocate(std::size_t size, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t size, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void* takeFromRegion(std::size_t size, std::size_t alignment);
    void* takeFromHeapRun(std::size_t size, std::size_t alignment);
    void addHeapRun(std::size_t atLeast);
    const char* endOfMemoryHolding(const char* block) const;

    MemoryRegion region_;
    std::size_t used_ = 0;          // of the region
    std::size_t poisonedUpTo_ = 0;  // under the sanitizer: the region's bytes up to here are poisoned where not handed out
    HeapRun* heapRuns_ = nullptr;   // the newest first
    char* heapNext_ = nullptr;      // where the next block goes in the newest run
    char* heapEnd_ = nullptr;
};
