#include "compiler/model_list.h"
#include "compiler/optional_record.h"
#include "compiler/scene_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <vector>

namespace {

// A memory that hands out its blocks from a buffer of the test's own, so
// that a test can tell whether a list's items lie there.
struct BufferMemory {
    alignas(16) std::array<std::byte, 4096> bytes{};
    std::pmr::monotonic_buffer_resource memory{bytes.data(), bytes.size(), std::pmr::null_memory_resource()};

    bool holds(const void* item) const
    {
        const auto* at = static_cast<const std::byte*>(item);
        return at >= bytes.data() && at < bytes.data() + bytes.size();
    }
};

std::vector<int> itemsOf(const List<int>& list)
{
    return {list.begin(), list.end()};
}

TEST(ModelList, TakesTheRoomOfOnePointer)
{
    EXPECT_EQ(sizeof(List<SceneEntry>), sizeof(void*));
    EXPECT_EQ(sizeof(OptionalRecord<LightConfig>), sizeof(void*));
}

TEST(ModelList, AnEmptyListHasNoItems)
{
    const List<int> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_THROW(list.at(0), std::out_of_range);
}

// The reader's way: room for all the items in the document's memory, the
// items made in it one after the other.
TEST(ModelList, HoldsItsItemsInTheMemoryItWasMadeIn)
{
    BufferMemory buffer;
    List<int> list = List<int>::roomIn(buffer.memory, 3);
    EXPECT_TRUE(list.empty());
    for (int value : {7, 8, 9}) list.emplace_back(value);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(buffer.holds(list.data()));
    EXPECT_TRUE(buffer.holds(&list.back()));
    EXPECT_EQ(list.at(2), 9);
    EXPECT_THROW(list.at(3), std::out_of_range);

    // No room: no block.
    const List<int> none = List<int>::roomIn(buffer.memory, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(buffer.holds(none.data()));
}

// Past its room a list moves to the heap with its items.
TEST(ModelList, GrowsOnTheHeapPastItsRoom)
{
    BufferMemory buffer;
    List<int> list = List<int>::roomIn(buffer.memory, 2);
    list.push_back(1);
    list.push_back(2);
    list.push_back(3);
    EXPECT_FALSE(buffer.holds(list.data()));
    for (int value = 4; value <= 100; ++value) list.push_back(value);
    ASSERT_EQ(list.size(), 100u);
    for (std::size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k], static_cast<int>(k) + 1);
}

// The item added may be one of the list's own: it is copied before the
// block it lies in is given back.
TEST(ModelList, AddsACopyOfItsOwnItemAsItGrows)
{
    List<std::vector<int>> list{{1}, {2}};  // room for two
    list.push_back(list[0]);
    list.emplace_back(list[1]);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], std::vector<int>{1});
    EXPECT_EQ(list[3], std::vector<int>{2});
}

TEST(ModelList, ResizesAndClears)
{
    List<int> list{5, 6, 7};
    list.resize(2);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{5, 6}));
    list.resize(5);
    EXPECT_EQ(itemsOf(list), (std::vector<int>{5, 6, 0, 0, 0}));
    EXPECT_EQ(itemsOf(List<int>(2)), (std::vector<int>{0, 0}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

// A copy is a list of its own on the heap; a move takes the block along and
// leaves the list it came from empty.
TEST(ModelList, CopiesItsItemsAndMovesItsBlock)
{
    BufferMemory buffer;
    List<int> list = List<int>::roomIn(buffer.memory, 2);
    list.push_back(1);
    list.push_back(2);

    List<int> copy = list;
    copy[0] = 10;
    EXPECT_FALSE(buffer.holds(copy.data()));
    EXPECT_EQ(itemsOf(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(itemsOf(copy), (std::vector<int>{10, 2}));

    const int* items = list.data();
    List<int> moved = std::move(list);
    EXPECT_EQ(moved.data(), items);
    EXPECT_TRUE(list.empty());  // what a move leaves
    copy = moved;
    EXPECT_EQ(itemsOf(copy), (std::vector<int>{1, 2}));
}

// Wherever the items lie, they go with the list: in the memory it was made
// in, on the heap, and when they are dropped one by one.
TEST(ModelList, DestroysItsItems)
{
    const auto shared = std::make_shared<int>(0);
    BufferMemory buffer;
    {
        List<std::shared_ptr<int>> inMemory = List<std::shared_ptr<int>>::roomIn(buffer.memory, 2);
        inMemory.push_back(shared);
        inMemory.push_back(shared);
        List<std::shared_ptr<int>> onHeap;
        for (int k = 0; k < 5; ++k) onHeap.push_back(shared);
        EXPECT_EQ(shared.use_count(), 8);
        onHeap.resize(2);
        EXPECT_EQ(shared.use_count(), 5);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(OptionalRecord, IsADefaultRecordUntilMade)
{
    OptionalRecord<LightConfig> light;
    EXPECT_FALSE(light.has());
    EXPECT_EQ(light.value()[LightConfigField::Set1Accessor].text(), "");
    EXPECT_THROW(*light, std::out_of_range);

    light.make()[LightConfigField::Set1Accessor].setText("on the heap");
    ASSERT_TRUE(light.has());
    EXPECT_EQ(light.value()[LightConfigField::Set1Accessor].text(), "on the heap");

    // Made again: a new default record in place of the one there was.
    BufferMemory buffer;
    LightConfig& made = light.makeIn(buffer.memory);
    EXPECT_TRUE(buffer.holds(&made));
    EXPECT_EQ(light.value()[LightConfigField::Set1Accessor].text(), "");
    made[LightConfigField::InterpolateAccessor].setText("in memory");
    EXPECT_EQ((*light)[LightConfigField::InterpolateAccessor].text(), "in memory");
}

}  // namespace
