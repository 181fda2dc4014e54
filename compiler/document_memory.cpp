#include "compiler/document_memory.h"

#include <algorithm>
#include <cstdint>
#include <new>

#ifdef KELP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

std::size_t roundedUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The heap allocation of a block of `alignment`, with room for its header.
std::size_t heapHeaderSize(std::size_t alignment, std::size_t headerSize)
{
    return roundedUp(headerSize, std::max(alignment, alignof(std::max_align_t)));
}

}  // namespace

DocumentMemory::DocumentMemory(std::size_t capacity, MemoryKind kind)
    : kind_(kind), region_(kind == MemoryKind::Region ? capacity : 0), overflow_(std::pmr::new_delete_resource())
{
    heapBlocks_.previous = heapBlocks_.next = &heapBlocks_;
    ASAN_POISON_MEMORY_REGION(region_.begin(), region_.capacity());
}

DocumentMemory::~DocumentMemory()
{
    while (heapBlocks_.next != &heapBlocks_) freeOnHeap(heapBlocks_.next);
    ASAN_UNPOISON_MEMORY_REGION(region_.begin(), region_.capacity());
}

void* DocumentMemory::do_allocate(std::size_t size, std::size_t alignment)
{
    if (kind_ == MemoryKind::Heap) return allocateOnHeap(size, alignment);
    if (void* block = takeFromRegion(size, alignment)) return block;
    return overflow_.allocate(size, alignment);
}

void DocumentMemory::do_deallocate(void* block, std::size_t /*size*/, std::size_t /*alignment*/)
{
    releaseUnsized(block);
}

void DocumentMemory::releaseUnsized(void* block)
{
    if (kind_ != MemoryKind::Heap || block == nullptr) return;  // a region gives everything back at once
    freeOnHeap(reinterpret_cast<HeapBlock*>(static_cast<char*>(block) - sizeof(HeapBlock)));
}

void* DocumentMemory::takeFromRegion(std::size_t size, std::size_t alignment)
{
    const std::size_t start = roundedUp(used_, alignment);
    if (start < used_ || size > region_.capacity() - std::min(start, region_.capacity())) return nullptr;
    if (!region_.makeUsable(start + size)) return nullptr;
    char* block = region_.begin() + start;
    used_ = start + size;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
}

void* DocumentMemory::allocateOnHeap(std::size_t size, std::size_t alignment)
{
    const std::size_t headerSize = heapHeaderSize(alignment, sizeof(HeapBlock));
    if (size > static_cast<std::size_t>(-1) - headerSize) throw std::bad_alloc();
    void* allocation = ::operator new(headerSize + size, std::align_val_t{std::max(alignment, alignof(std::max_align_t))});
    char* block = static_cast<char*>(allocation) + headerSize;
    auto* header = ::new (block - sizeof(HeapBlock)) HeapBlock{&heapBlocks_, heapBlocks_.next, headerSize, alignment};
    heapBlocks_.next->previous = header;
    heapBlocks_.next = header;
    return block;
}

void DocumentMemory::freeOnHeap(HeapBlock* header)
{
    header->previous->next = header->next;
    header->next->previous = header->previous;
    char* allocation = reinterpret_cast<char*>(header) + sizeof(HeapBlock) - header->headerSize;
    const std::size_t alignment = std::max(header->alignment, alignof(std::max_align_t));
    ::operator delete(allocation, std::align_val_t{alignment});
}
