#include "compiler/document_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Blocks of a region lie front to back at their alignment; once it is used
// up, the blocks come from elsewhere and stay usable.
TEST(DocumentMemory, RegionHandsOutAlignedBlocksAndOverflowsToTheHeap)
{
    DocumentMemory memory(4096, MemoryKind::Region);
    auto* first = static_cast<char*>(memory.allocate(3, 1));
    auto* second = static_cast<char*>(memory.allocate(8, 8));
    EXPECT_EQ(second, first + 8);  // 3 bytes, then up to a multiple of 8
    auto* third = static_cast<char*>(memory.allocate(16, 16));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(third) % 16, 0u);

    // Far more than the region holds, in lists that grow.
    std::pmr::vector<std::pmr::vector<int>> lists(&memory);
    for (int k = 0; k < 200; ++k) {
        lists.emplace_back(static_cast<std::size_t>(k));
        std::iota(lists.back().begin(), lists.back().end(), k);
    }
    for (int k = 0; k < 200; ++k) {
        ASSERT_EQ(lists[static_cast<std::size_t>(k)].size(), static_cast<std::size_t>(k));
        if (k > 0) {
            EXPECT_EQ(lists[static_cast<std::size_t>(k)].front(), k);
            EXPECT_EQ(lists[static_cast<std::size_t>(k)].back(), 2 * k - 1);
        }
    }
}

// On the heap every block is its own: blocks given back are freed, and
// those still held are freed with the memory (under LeakSanitizer a block
// left over is a failure).
TEST(DocumentMemory, HeapFreesBlocksGivenBackAndTheRestWithTheMemory)
{
    DocumentMemory memory(0, MemoryKind::Heap);
    std::vector<void*> blocks;
    for (std::size_t size : {1, 7, 64, 4096, 100000}) blocks.push_back(memory.allocate(size, 8));
    void* aligned = memory.allocate(100, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    memory.deallocate(aligned, 100, 64);
    memory.deallocate(blocks[1], 7, 8);
    memory.releaseUnsized(blocks[3]);
    memory.releaseUnsized(nullptr);
    std::pmr::vector<int> list({1, 2, 3}, &memory);
    list.resize(1000, 4);
    EXPECT_EQ(list[2], 3);
    EXPECT_EQ(list[999], 4);
}

}  // namespace
