#pragma once

// A run of address space reserved from the system for one large block that
// is filled front to back: the memory of one document being compiled. Only
// the pages in use become memory: on Windows the region is reserved and
// committed in chunks as it is used; elsewhere the system backs pages as
// they are first touched. Large regions are asked for huge pages where the
// system offers them, so that filling one costs a few hundred page faults
// instead of tens of thousands.
//
// Under AddressSanitizer a region that goes stays mapped, its pages given
// back to the system, while the regions that went after it are few: what
// its owner poisoned before it went stays poisoned, so that a use of its
// memory after its end is the sanitizer's "use-after-poison" report and not
// a read of whatever the system maps there next.

#include <cstddef>

class MemoryRegion {
public:
    // `capacity` bytes of address space; an empty region (capacity 0) when
    // the system refuses them.
    explicit MemoryRegion(std::size_t capacity);
    ~MemoryRegion();
    MemoryRegion(const MemoryRegion&) = delete;
    MemoryRegion& operator=(const MemoryRegion&) = delete;

    char* begin() const { return begin_; }
    std::size_t capacity() const { return capacity_; }

    // Makes the first `size` bytes usable; false when they are beyond the
    // capacity or the system has no memory for them.
    bool makeUsable(std::size_t size)
    {
        if (size <= usable_) return true;
        return commitUpTo(size);
    }

private:
    bool commitUpTo(std::size_t size);

    char* begin_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t usable_ = 0;
};

// Asks the system for huge pages for the pages that hold [block, block +
// size) when the range is large, as for a growing output buffer: fewer,
// larger page faults as it is filled. Only advice: nothing changes where it
// is not followed.
void adviseHugePages(void* block, std::size_t size);
