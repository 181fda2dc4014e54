#include "compiler/accessor_name_table.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;

TEST(AccessorNameTable, NumbersNewNamesInTheOrderTheyCome)
{
    AccessorNameTable table;
    EXPECT_EQ(table.enteredNew("Draw"), 0u);
    EXPECT_EQ(table.enteredNew("Xform"), 1u);
    EXPECT_EQ(table.enteredNew("Pose"), 2u);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.texts(), (Names{"Draw", "Xform", "Pose"}));
}

// A text without the reader's number finds a name entered as new before
// it; from then on a new name that an unnumbered one entered already keeps
// its number too.
TEST(AccessorNameTable, TextsWithoutNumbersFindTheNamesBeforeThem)
{
    AccessorNameTable table;
    EXPECT_EQ(table.enteredNew("Draw"), 0u);
    EXPECT_EQ(table.enteredNew("Xform"), 1u);
    EXPECT_EQ(table.numberOf("Xform"), 1u);
    EXPECT_EQ(table.numberOf("Hand"), 2u);
    EXPECT_EQ(table.numberOf("Draw"), 0u);
    EXPECT_EQ(table.enteredNew("Pose"), 3u);
    EXPECT_EQ(table.enteredNew("Hand"), 2u);
    EXPECT_EQ(table.numberOf("Pose"), 3u);
    EXPECT_EQ(table.texts(), (Names{"Draw", "Xform", "Hand", "Pose"}));
}

TEST(AccessorNameTable, StartsEmpty)
{
    AccessorNameTable table;
    EXPECT_EQ(table.size(), 0u);
    EXPECT_TRUE(table.texts().empty());
    EXPECT_EQ(table.numberOf("First"), 0u);
    EXPECT_EQ(table.texts(), (Names{"First"}));
}

}  // namespace
