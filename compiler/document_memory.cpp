#include "document_memory.h"

#include "conversion_failure.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <functional>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

ChainedArena* newestTreeArena = nullptr;

}  // namespace

#ifdef _WIN32

// Reserved and committed in one call: Windows counts committed memory
// against the page file but hands out pages only when they are touched.
void MappedBlockRelease::operator()(char* block) const
{
    if (block) ::VirtualFree(block, 0, MEM_RELEASE);
}

MappedBlock tryToMapBlock(std::size_t size)
{
    const std::size_t mapped = size == 0 ? 1 : size;
    void* block = ::VirtualAlloc(nullptr, mapped, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return MappedBlock(nullptr, MappedBlockRelease{0});
    return MappedBlock(static_cast<char*>(block), MappedBlockRelease{mapped});
}

#else

void MappedBlockRelease::operator()(char* block) const
{
    if (block) ::munmap(block, size);
}

MappedBlock tryToMapBlock(std::size_t size)
{
    const std::size_t mapped = size == 0 ? 1 : size;
    void* block = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return MappedBlock(nullptr, MappedBlockRelease{0});
#ifdef MADV_HUGEPAGE
    ::madvise(block, mapped, MADV_HUGEPAGE);  // only advice: without huge pages it is slower, not wrong
#endif
    return MappedBlock(static_cast<char*>(block), MappedBlockRelease{mapped});
}

#endif

MappedBlock mapBlock(std::size_t size)
{
    MappedBlock block = tryToMapBlock(size);
    if (!block) throw ConversionFailure("not enough memory to load the document");
    return block;
}

void adviseHugePages(void* block, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kWorthIt = std::size_t{8} << 20;
    if (size < kWorthIt) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

BumpBlock::BumpBlock(std::size_t capacity) : block_(tryToMapBlock(capacity)), capacity_(block_.get_deleter().size) {}

bool BumpBlock::holds(const void* pointer) const
{
    const std::less<const void*> before;
    return !before(pointer, block_.get()) && before(pointer, block_.get() + capacity_);
}

ChainedArena::ChainedArena(ChainedArena*& newest, std::size_t capacity)
    : memory_(capacity), newest_(newest), older_(newest)
{
    newest = this;
}

ChainedArena::~ChainedArena()
{
    for (ChainedArena** link = &newest_; *link; link = &(*link)->older_) {
        if (*link == this) {
            *link = older_;
            break;
        }
    }
}

bool ChainedArena::chainHolds(const ChainedArena* newest, const void* block)
{
    for (const ChainedArena* arena = newest; arena; arena = arena->older_) {
        if (arena->memory_.holds(block)) return true;
    }
    return false;
}

void* allocateForTree(std::size_t size)
{
    if (auto* arena = static_cast<TreeArena*>(newestTreeArena)) {
        if (void* block = arena->memory_.take(size)) return block;
        arena->overflowed_ = true;
    }
    return std::malloc(size);
}

void releaseForTree(void* block)
{
    if (!TreeArena::chainHolds(newestTreeArena, block)) std::free(block);  // otherwise freed with its arena
}

// An arena whose memory cannot be had is empty and passes everything on.
TreeArena::TreeArena(std::size_t capacity) : ChainedArena(newestTreeArena, capacity)
{
    pugi::set_memory_management_functions(allocateForTree, releaseForTree);
}
