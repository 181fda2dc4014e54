/*
 * Tests an allocator from outside, by the addresses it returns and the bytes that stay in its
 * blocks. The plain tests fill blocks with patterns, allocate and release more, and then read the
 * patterns back. The death tests touch bytes outside any held block and expect AddressSanitizer to
 * end the process; a common fixture skips them in builds without it.
 */
#include "compiler/document_memory.h"

#include "common/address_sanitizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Takes the address as a number, so the alignment must not be 0. Address 0x1008 passes for 8 but
// not for 16, where 8 is left over.
bool isAligned(const void* block, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

// Blocks of a region lie front to back at their alignment, each after the
// one before; once the region is used up, the blocks come from runs of the
// heap and stay usable.
TEST(DocumentMemory, HandsOutAlignedBlocksFrontToBackAndGoesOnBeyondTheRegion)
{
    DocumentMemory memory(4096);
    auto* first = static_cast<char*>(memory.allocate(3, 1));
    // If the first block starts at a multiple of 8, its 3 bytes end at offset 3, and this one can
    // start at offset 8 at the earliest.
    auto* second = static_cast<char*>(memory.allocate(8, 8));
    auto* third = static_cast<char*>(memory.allocate(16, 16));
    EXPECT_GE(second, first + 3);
    EXPECT_TRUE(isAligned(second, 8));
    EXPECT_GE(third, second + 8);
    EXPECT_TRUE(isAligned(third, 16));
    EXPECT_LT(third, first + 4096);  // still in the region
    std::memcpy(first, "abc", 3);
    std::memcpy(second, "01234567", 8);
    std::memcpy(third, "0123456789abcdef", 16);

    // Far more than the region holds, in lists that grow, and one block
    // larger than a run of the heap, at a large alignment.
    std::pmr::vector<std::pmr::vector<int>> lists(&memory);
    // List k holds k ints, 19900 in all, far beyond 4096 bytes. The polymorphic allocator passes
    // the memory on to each inner list, so their items come from it too.
    for (int k = 0; k < 200; ++k) {
        lists.emplace_back(static_cast<std::size_t>(k));
        std::iota(lists.back().begin(), lists.back().end(), k);
    }
    auto* large = static_cast<char*>(memory.allocate(std::size_t{3} << 20, 256));
    EXPECT_TRUE(isAligned(large, 256));
    std::memset(large, 'x', std::size_t{3} << 20);
    for (int k = 0; k < 200; ++k) {
        ASSERT_EQ(lists[static_cast<std::size_t>(k)].size(), static_cast<std::size_t>(k));
        // List 0 is empty and has no front or back to read.
        if (k > 0) {
            EXPECT_EQ(lists[static_cast<std::size_t>(k)].front(), k);
            // k items counting up from k end at k + k - 1: list 3 holds 3, 4, 5.
            EXPECT_EQ(lists[static_cast<std::size_t>(k)].back(), 2 * k - 1);
        }
    }
    EXPECT_EQ(std::string_view(first, 3), "abc");
    EXPECT_EQ(std::string_view(second, 8), "01234567");
    EXPECT_EQ(std::string_view(third, 16), "0123456789abcdef");
    EXPECT_EQ(large[(std::size_t{3} << 20) - 1], 'x');
}

// Blocks given back, with or without their size, leave the others as they
// are, and new blocks never overlap a block still held.
TEST(DocumentMemory, BlocksGivenBackLeaveTheOthersAlone)
{
    DocumentMemory memory(1 << 16);
    std::vector<char*> blocks;
    for (std::size_t size : {1, 7, 64, 4096, 100000}) {
        blocks.push_back(static_cast<char*>(memory.allocateUnsized(size)));
        EXPECT_TRUE(isAligned(blocks.back(), alignof(std::max_align_t)));
        // The block is already in the list here, so the letters start at 'b' and the fifth block
        // gets 'f'.
        std::memset(blocks.back(), static_cast<int>('a' + blocks.size()), size);
    }
    // The second and fourth go, so the blocks of 1, 64 and 100000 bytes that stay each had a
    // released one requested next to them.
    memory.releaseUnsized(blocks[1]);
    memory.releaseUnsized(blocks[3]);
    memory.releaseUnsized(nullptr);
    void* aligned = memory.allocate(100, 64);
    EXPECT_TRUE(isAligned(aligned, 64));
    memory.deallocate(aligned, 100, 64);
    auto* after = static_cast<char*>(memory.allocateUnsized(16));
    std::memset(after, 'z', 16);
    EXPECT_EQ(blocks[0][0], 'b');
    EXPECT_EQ(blocks[2][63], 'd');
    EXPECT_EQ(blocks[4][99999], 'f');
    std::pmr::vector<int> list({1, 2, 3}, &memory);
    // Growing from 3 to 1000 items takes a new block and gives the old one back with its size.
    list.resize(1000, 4);
    EXPECT_EQ(list[2], 3);
    EXPECT_EQ(list[999], 4);
}

// Death tests: the sanitizer's report ends the child process.
class PoisonedMemory : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the sanitizer the bad write need not end the child, and the death test would
        // fail.
        if (!kAddressSanitizer) GTEST_SKIP() << "only builds with AddressSanitizer see it";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(PoisonedMemory, ReachingPastABlockIsASanitizerReport)
{
    // The valid indexes are 0 to 12. The write is volatile so that it is not optimised away.
    EXPECT_DEATH(
        {
            DocumentMemory memory(1 << 16);
            auto* block = static_cast<volatile char*>(memory.allocate(13, 1));
            block[13] = 1;
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(PoisonedMemory, ReachingPastABlockOfAHeapRunIsASanitizerReport)
{
    // 200 bytes cannot fit in a region of 64. The expected report is the one for poisoned bytes,
    // not for a heap overflow.
    EXPECT_DEATH(
        {
            DocumentMemory memory(64);
            auto* block = static_cast<volatile char*>(memory.allocate(200, 8));
            block[200] = 1;
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(PoisonedMemory, ABlockGivenBackIsASanitizerReport)
{
    EXPECT_DEATH(
        {
            DocumentMemory memory(1 << 16);
            auto* block = static_cast<volatile char*>(memory.allocate(40, 8));
            memory.deallocate(const_cast<char*>(block), 40, 8);
            block[0] = 1;
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(PoisonedMemory, ABlockGivenBackWithoutItsSizeIsASanitizerReport)
{
    // Writing the last of the 40 bytes shows that the whole block is poisoned, though the release
    // was told no size.
    EXPECT_DEATH(
        {
            DocumentMemory memory(1 << 16);
            auto* block = static_cast<volatile char*>(memory.allocateUnsized(40));
            memory.releaseUnsized(const_cast<char*>(block));
            block[39] = 1;
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(PoisonedMemory, ABlockOfAMemoryThatWentIsASanitizerReport)
{
    // The pointer outlives the memory, whose destructor runs at the inner brace; its bytes must
    // still be poisoned after that.
    EXPECT_DEATH(
        {
            volatile char* block = nullptr;
            {
                DocumentMemory memory(1 << 16);
                block = static_cast<volatile char*>(memory.allocate(40, 8));
            }
            block[0] = 1;
        },
        "AddressSanitizer: use-after-poison");
}

}  // namespace
