#include "list_memory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

List<int> numbers(int count)
{
    List<int> list(static_cast<std::size_t>(count));
    std::iota(list.begin(), list.end(), 0);
    return list;
}

void expectNumbers(const List<int>& list, int count)
{
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) ASSERT_EQ(list[static_cast<std::size_t>(k)], k);
}

// Lists made in a memory, lists that outgrow it and lists made outside it
// are all kept and given back correctly, whichever memory their blocks
// came from; under AddressSanitizer a block freed the wrong way is a
// failure.
TEST(ListMemory, ListsKeepTheirItemsWhereverTheirMemoryCameFrom)
{
    List<int> outside = numbers(10);  // before any memory: malloc
    auto memory = std::make_unique<ListMemory>(4096);
    List<int> inside;
    List<int> tooLarge;
    List<List<int>> nested;
    {
        const ListMemoryInUse use(*memory);
        inside = numbers(100);      // fits
        tooLarge = numbers(10000);  // more than the memory holds: malloc
        for (int k = 0; k < 3; ++k) nested.push_back(numbers(k + 1));
        inside.push_back(100);  // grows, partly in the memory
    }
    inside.push_back(101);  // grows again, now with malloc
    outside.swap(inside);
    expectNumbers(outside, 102);
    expectNumbers(inside, 10);
    expectNumbers(tooLarge, 10000);
    for (int k = 0; k < 3; ++k) expectNumbers(nested[static_cast<std::size_t>(k)], k + 1);
    // The lists made in the memory give their blocks back before it goes.
    List<int>().swap(outside);
    List<List<int>>().swap(nested);
    memory.reset();
    expectNumbers(tooLarge, 10000);
}

TEST(ListMemory, TheMemoryInUseIsRestoredWhenAnInnerUseEnds)
{
    ListMemory outer(1 << 16);
    ListMemory inner(1 << 16);
    List<std::string> names;
    {
        const ListMemoryInUse useOuter(outer);
        {
            const ListMemoryInUse useInner(inner);
            names.reserve(4);
        }
        List<int> later = numbers(50);  // in the outer memory again
        expectNumbers(later, 50);
        names.assign({"a", "b", "c"});
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "c");
}

}  // namespace
