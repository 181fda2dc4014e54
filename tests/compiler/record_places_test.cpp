#include "compiler/record_places.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TB = TexBlockField;

// Word by word: TextureCount, reserved, NameOffset, reserved, reserved.
constexpr TB kSomeTexBlock[] = {TB::TextureCount, TB::Reserved, TB::NameOffset, TB::Reserved, TB::Reserved};

TEST(RecordPlaces, GivesEachFieldItsWordAndMarksTheReservedWords)
{
    const RecordPlaces<TexBlockField> places{std::span<const TB>(kSomeTexBlock)};
    // Byte offsets in the record: words 0 and 2.
    EXPECT_EQ(places.placeOf[static_cast<std::size_t>(TB::TextureCount)], 0);
    EXPECT_EQ(places.placeOf[static_cast<std::size_t>(TB::NameOffset)], 8);
    // Words 1, 3 and 4.
    ASSERT_EQ(places.reservedCount, 3u);
    EXPECT_EQ(places.reservedPlaces[0], 4);
    EXPECT_EQ(places.reservedPlaces[1], 12);
    EXPECT_EQ(places.reservedPlaces[2], 16);
    for (TB absent : {TB::TexturesOffset, TB::AssignmentCount, TB::AssignmentsOffset}) {
        EXPECT_EQ(places.placeOf[static_cast<std::size_t>(absent)], RecordPlaces<TexBlockField>::kAbsent);
    }
}

TEST(RecordPlaces, RefusesALayoutThatHoldsAFieldTwice)
{
    constexpr TB twice[] = {TB::NameOffset, TB::Reserved, TB::NameOffset};
    EXPECT_THROW(RecordPlaces<TexBlockField>{std::span<const TB>(twice)}, std::logic_error);
}

// The writer keeps the places of the last layout of each kind, and works
// them out again for another layout.
TEST(RecordPlaces, AreKeptUntilAnotherLayoutComes)
{
    constexpr TB other[] = {TB::NameOffset, TB::TextureCount};
    RecordPlacesOfEachKind kept;
    const RecordPlaces<TexBlockField>& first = placesOf(kept, std::span<const TB>(kSomeTexBlock));
    EXPECT_TRUE(first.isFor(kSomeTexBlock));
    EXPECT_EQ(first.placeOf[static_cast<std::size_t>(TB::NameOffset)], 8);
    const RecordPlaces<TexBlockField>& second = placesOf(kept, std::span<const TB>(other));
    EXPECT_TRUE(second.isFor(other));
    EXPECT_EQ(second.placeOf[static_cast<std::size_t>(TB::NameOffset)], 0);
    EXPECT_EQ(second.placeOf[static_cast<std::size_t>(TB::TextureCount)], 4);
    EXPECT_EQ(second.reservedCount, 0u);
}

}  // namespace
