/*
 * Serves blocks by moving a mark forward, first through one region and, for a request that does
 * not fit there, through runs from the heap. The region is tried for each request, so a small
 * block can still land there after a large one went to a run. Giving a block back frees nothing
 * for reuse; it only poisons the bytes under the sanitizer, and the destructor releases the runs.
 * Memory is poisoned before blocks are cut from it, and each block is unpoisoned as it is handed
 * out.
 */
#include "compiler/document_memory.h"

#include "common/address_sanitizer.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Under the sanitizer every block begins on a granule and is followed by
// at least one poisoned granule; elsewhere blocks lie back to back.
constexpr std::size_t kGuardSize = kAddressSanitizer ? kPoisonGranule : 0;
constexpr std::size_t kLeastAlignment = kAddressSanitizer ? kPoisonGranule : 1;

// The region's bytes are poisoned ahead of the mark in steps of this much.
constexpr std::size_t kPoisonStep = std::size_t{64} << 10;

constexpr std::size_t kFirstHeapRun = std::size_t{1} << 20;
constexpr std::size_t kLargestHeapRun = std::size_t{1} << 30;

std::size_t roundedUp(std::size_t value, std::size_t alignment)
{
    // Rounding 13 up to a multiple of 8 gives 20 / 8 * 8 = 16. A value near the largest wraps to a
    // small one, which takeFromRegion tells by start < used_.
    return (value + alignment - 1) / alignment * alignment;
}

char* roundedUp(char* address, std::size_t alignment)
{
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    return address + (roundedUp(value, alignment) - value);
}

}  // namespace

DocumentMemory::DocumentMemory(std::size_t capacity) : region_(capacity) {}

DocumentMemory::~DocumentMemory()
{
    poisonMemory(region_.begin(), poisonedUpTo_);
    while (heapRuns_) {
        HeapRun* run = heapRuns_;
        heapRuns_ = run->previous;
        // The heap gets its bytes back unpoisoned, since whoever is given them next must be able
        // to touch them.
        unpoisonMemory(run->bytes(), run->size);
        ::operator delete(run);
    }
}

void* DocumentMemory::do_allocate(std::size_t size, std::size_t alignment)
{
    alignment = std::max(alignment, kLeastAlignment);
    if (void* block = takeFromRegion(size, alignment)) return block;
    return takeFromHeapRun(size, alignment);
}

void DocumentMemory::do_deallocate(void* block, std::size_t size, std::size_t /*alignment*/)
{
    poisonMemory(block, size);  // the memory gives everything back at once
}

void DocumentMemory::releaseUnsized(void* block)
{
    if (!kAddressSanitizer || block == nullptr) return;
    // A block ends where its poisoned guard begins.
    const char* begin = static_cast<const char*>(block);
    const char* end = firstPoisonedByte(begin, static_cast<std::size_t>(endOfMemoryHolding(begin) - begin));
    if (end) poisonMemory(begin, static_cast<std::size_t>(end - begin));
}

void* DocumentMemory::takeFromRegion(std::size_t size, std::size_t alignment)
{
    const std::size_t capacity = region_.capacity();
    const std::size_t start = roundedUp(used_, alignment);
    // The earlier tests keep the later subtractions from wrapping. With capacity 100, used_ 90,
    // alignment 8 and size 16, start is 96 and the 4 bytes left are too few.
    if (start < used_ || start > capacity || capacity - start < size || capacity - start - size < kGuardSize) {
        return nullptr;
    }
    const std::size_t end = start + size + kGuardSize;
    if (!region_.makeUsable(end)) return nullptr;
    if (kAddressSanitizer && end > poisonedUpTo_) {
        const std::size_t poisonEnd = std::min(capacity, roundedUp(end, kPoisonStep));
        poisonMemory(region_.begin() + poisonedUpTo_, poisonEnd - poisonedUpTo_);
        poisonedUpTo_ = poisonEnd;
    }
    char* block = region_.begin() + start;
    used_ = end;
    unpoisonMemory(block, size);
    return block;
}

void* DocumentMemory::takeFromHeapRun(std::size_t size, std::size_t alignment)
{
    // Leaves headroom for the alignment, guard and header that are added to the size later.
    if (size > static_cast<std::size_t>(-1) / 2) throw std::bad_alloc();
    char* block = heapRuns_ ? roundedUp(heapNext_, alignment) : nullptr;
    if (!block || block > heapEnd_ || static_cast<std::size_t>(heapEnd_ - block) < size + kGuardSize) {
        // The rest of the old run is left unused. Adding the alignment makes the block fit even
        // after its start is rounded up.
        addHeapRun(size + alignment + kGuardSize);
        block = roundedUp(heapNext_, alignment);
    }
    heapNext_ = block + size + kGuardSize;
    unpoisonMemory(block, size);
    return block;
}

void DocumentMemory::addHeapRun(std::size_t atLeast)
{
    // With small requests the runs go 1 MiB, 2 MiB, 4 MiB and on up to 1 GiB; a request larger
    // than the next step gets a run of its own size.
    const std::size_t grown = heapRuns_ ? std::min(2 * heapRuns_->size, kLargestHeapRun) : kFirstHeapRun;
    const std::size_t size = std::max(grown, atLeast);
    auto* run = ::new (::operator new(sizeof(HeapRun) + size)) HeapRun{heapRuns_, size};
    heapRuns_ = run;
    heapNext_ = run->bytes();
    heapEnd_ = run->bytes() + size;
    poisonMemory(heapNext_, size);
}

const char* DocumentMemory::endOfMemoryHolding(const char* block) const
{
    const char* regionBegin = region_.begin();
    if (regionBegin && block >= regionBegin && block < regionBegin + region_.capacity()) {
        return regionBegin + poisonedUpTo_;
    }
    for (HeapRun* run = heapRuns_; run; run = run->previous) {
        if (block >= run->bytes() && block < run->bytes() + run->size) return run->bytes() + run->size;
    }
    return block;
}
