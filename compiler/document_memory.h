#pragma once

// The memory of one document being compiled: a std::pmr::memory_resource
// that its owner hands to everything it makes in it, and that gives all of
// it back at once when it goes.
//
// A memory in a region (the default of ordinary builds) hands out its
// MemoryRegion front to back by moving a mark forward: a large document's
// hundreds of thousands of small lists and texts then lie side by side on a
// few hundred huge pages, and nothing is given back block by block. When the
// region is used up, further blocks come from the heap, in large runs, and
// are also given back with the memory.
//
// A memory on the heap (the default of builds with AddressSanitizer, the
// test and fuzz builds) makes every block a heap block of its own, frees it
// when it is given back, and frees those still held when the memory goes:
// the sanitizer then sees every block's lifetime, and a use after release
// or an overrun is one of its reports. In a region under the sanitizer, the
// part not handed out is poisoned.

#include "common/memory_region.h"

#include <cstddef>
#include <memory_resource>

enum class MemoryKind { Region, Heap };

#if defined(__SANITIZE_ADDRESS__)
#define KELP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELP_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KELP_ADDRESS_SANITIZER
inline constexpr MemoryKind kDocumentMemoryKind = MemoryKind::Heap;
#else
inline constexpr MemoryKind kDocumentMemoryKind = MemoryKind::Region;
#endif

class DocumentMemory final : public std::pmr::memory_resource {
public:
    // A region of `capacity` bytes of address space (pages become memory
    // only as they are used); `capacity` is unused on the heap.
    explicit DocumentMemory(std::size_t capacity, MemoryKind kind = kDocumentMemoryKind);
    ~DocumentMemory() override;
    DocumentMemory(const DocumentMemory&) = delete;
    DocumentMemory& operator=(const DocumentMemory&) = delete;

    // For a user that gives blocks back without their size (the XML
    // library): `size` bytes aligned for any type, and their release.
    void* allocateUnsized(std::size_t size) { return allocate(size == 0 ? 1 : size, alignof(std::max_align_t)); }
    void releaseUnsized(void* block);

    MemoryKind kind() const { return kind_; }

private:
    // The header in front of a heap block: the ring of blocks still held.
    struct HeapBlock {
        HeapBlock* previous = nullptr;
        HeapBlock* next = nullptr;
        std::size_t headerSize = 0;  // from the start of the heap allocation to the block
        std::size_t alignment = 0;
    };

    void* do_allocate(std::size_t size, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t size, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void* takeFromRegion(std::size_t size, std::size_t alignment);
    void* allocateOnHeap(std::size_t size, std::size_t alignment);
    static void freeOnHeap(HeapBlock* header);

    MemoryKind kind_;
    MemoryRegion region_;
    std::size_t used_ = 0;  // of the region
    std::pmr::monotonic_buffer_resource overflow_;  // once the region is used up
    HeapBlock heapBlocks_;  // the ring's anchor
};
