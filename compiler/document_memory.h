#pragma once

// Memory for one loaded XML document: the block that holds its text, and
// the arena from which the XML library takes the nodes of its element tree.
//
// Both are large and filled front to back once, so they are mapped from the
// system directly and asked for huge pages where the system offers them:
// a few hundred page faults instead of tens of thousands for a large
// document. The arena hands out memory by moving a mark forward; what the
// library gives back is only released with the whole arena, at once, when
// the tree is gone. An arena that is used up passes further requests on to
// malloc.
//
// Once the first arena is made, the library's allocation functions are the
// program's own: they take from the newest arena that has room, and
// otherwise behave as malloc and free. Documents are loaded and released on
// one thread.

#include <cstddef>
#include <memory>

// Asks the system for huge pages for the pages that hold [block, block +
// size) when the range is large, as for the scene file's buffer: fewer,
// larger page faults as it is filled. The whole pages are advised, so that
// a block of its own keeps one uniform mapping (which the allocator can
// still grow in place). Only advice: nothing changes when it is not
// followed.
void adviseHugePages(void* block, std::size_t size);

struct MappedBlockRelease {
    std::size_t size = 0;
    void operator()(char* block) const;
};

// `size` bytes of zeroed memory mapped from the system, with huge-page
// advice. mapBlock raises ConversionFailure when there is not enough;
// tryToMapBlock gives an empty block instead.
using MappedBlock = std::unique_ptr<char, MappedBlockRelease>;
MappedBlock mapBlock(std::size_t size);
MappedBlock tryToMapBlock(std::size_t size);

// `capacity` bytes of address space (pages become memory only as they are
// used), handed out front to back, and given back only all at once, with
// the block. A block whose memory cannot be had has no room at all.
class BumpBlock {
public:
    explicit BumpBlock(std::size_t capacity);

    // `size` bytes aligned for any type, or nullptr when there is no room.
    void* take(std::size_t size)
    {
        constexpr std::size_t kAlignment = alignof(std::max_align_t);
        const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
        if (rounded < size || rounded > capacity_ - used_) return nullptr;
        void* taken = block_.get() + used_;
        used_ += rounded;
        return taken;
    }

    // Whether `pointer` lies in the block.
    bool holds(const void* pointer) const;

private:
    MappedBlock block_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

// A bump block that belongs to a chain of the arenas of its kind that still
// exist, newest first: it joins the chain `newest` when it is made and
// leaves it when it goes, so that memory given back can be told apart from
// memory malloc gave. Arenas of a chain are made and released on one thread.
class ChainedArena {
public:
    ChainedArena(const ChainedArena&) = delete;
    ChainedArena& operator=(const ChainedArena&) = delete;

protected:
    ChainedArena(ChainedArena*& newest, std::size_t capacity);
    ~ChainedArena();

    // Whether an arena of the chain `newest` holds `block`.
    static bool chainHolds(const ChainedArena* newest, const void* block);

    BumpBlock memory_;

private:
    ChainedArena*& newest_;
    ChainedArena* older_ = nullptr;
};

// While it lives, the XML library takes its memory from this arena of
// `capacity` bytes. It must outlive every tree built from it.
class TreeArena : public ChainedArena {
public:
    explicit TreeArena(std::size_t capacity);

    // True when some requests went to malloc because the arena was used up.
    bool overflowed() const { return overflowed_; }

private:
    friend void* allocateForTree(std::size_t size);
    friend void releaseForTree(void* block);

    bool overflowed_ = false;
};
