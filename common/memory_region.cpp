#include "common/memory_region.h"

#include "common/address_sanitizer.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#endif

namespace {

// Below this a region or buffer gains nothing from huge pages.
constexpr std::size_t kHugePagesWorthIt = std::size_t{8} << 20;

}  // namespace

#ifdef _WIN32

namespace {

// Memory is committed in steps of this much, so that a region filled in
// small pieces asks the system rarely.
constexpr std::size_t kCommitStep = std::size_t{4} << 20;

}  // namespace

MemoryRegion::MemoryRegion(std::size_t capacity)
{
    if (capacity == 0) return;
    void* reserved = ::VirtualAlloc(nullptr, capacity, MEM_RESERVE, PAGE_READWRITE);
    if (!reserved) return;
    begin_ = static_cast<char*>(reserved);
    capacity_ = capacity;
}

MemoryRegion::~MemoryRegion()
{
    if (begin_) ::VirtualFree(begin_, 0, MEM_RELEASE);
}

bool MemoryRegion::commitUpTo(std::size_t size)
{
    if (size > capacity_) return false;
    const std::size_t steps = (size + kCommitStep - 1) / kCommitStep;
    const std::size_t end = steps > capacity_ / kCommitStep ? capacity_ : steps * kCommitStep;
    if (!::VirtualAlloc(begin_ + usable_, end - usable_, MEM_COMMIT, PAGE_READWRITE)) return false;
    usable_ = end;
    return true;
}

void adviseHugePages(void* /*block*/, std::size_t /*size*/) {}

#else

MemoryRegion::MemoryRegion(std::size_t capacity)
{
    if (capacity == 0) return;
    void* mapped = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
#ifdef MADV_HUGEPAGE
    if (capacity >= kHugePagesWorthIt) ::madvise(mapped, capacity, MADV_HUGEPAGE);
#endif
    begin_ = static_cast<char*>(mapped);
    capacity_ = capacity;
}

namespace {

void unmap(char* begin, std::size_t capacity)
{
    unpoisonMemory(begin, capacity);
    ::munmap(begin, capacity);
}

#ifdef KELP_ADDRESS_SANITIZER

// The regions that went last, kept mapped with what their owners poisoned
// until newer ones push them out; the oldest first.
class EndedRegions {
public:
    void keep(char* begin, std::size_t capacity)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ::madvise(begin, capacity, MADV_DONTNEED);
        regions_.push_back({begin, capacity});
        if (regions_.size() > kKept) {
            unmap(regions_.front().begin, regions_.front().capacity);
            regions_.pop_front();
        }
    }

private:
    static constexpr std::size_t kKept = 16;
    struct Ended {
        char* begin;
        std::size_t capacity;
    };
    std::mutex mutex_;
    std::deque<Ended> regions_;
};

#endif

}  // namespace

MemoryRegion::~MemoryRegion()
{
    if (!begin_) return;
#ifdef KELP_ADDRESS_SANITIZER
    static EndedRegions* const ended = new EndedRegions;  // never destroyed: regions end until the very last
    ended->keep(begin_, capacity_);
#else
    unmap(begin_, capacity_);
#endif
}

// The pages are backed as they are touched.
bool MemoryRegion::commitUpTo(std::size_t size)
{
    if (size > capacity_) return false;
    usable_ = size;
    return true;
}

void adviseHugePages(void* block, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    if (size < kHugePagesWorthIt) return;
    // The whole pages are advised, so that a block of its own keeps one
    // uniform mapping (which the allocator can still grow in place).
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

#endif
