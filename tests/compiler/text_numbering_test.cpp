/*
 * Checks a store that numbers distinct texts from 0 in order of first use and keeps one copy of
 * each. numberOf and numbered add a text they have not met, find just looks one up, and texts
 * lists the copies so that a text's number is its index.
 */
#include "compiler/text_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextNumbering, NumbersTextsInOrderOfFirstUse)
{
    TextNumbering numbering;
    EXPECT_EQ(numbering.numberOf("b"), 0u);
    EXPECT_EQ(numbering.numberOf("a"), 1u);
    EXPECT_EQ(numbering.numberOf("b"), 0u);
    EXPECT_EQ(numbering.numberOf("B"), 2u);   // letter case counts
    EXPECT_EQ(numbering.numberOf("b "), 3u);  // so does white space
    EXPECT_EQ(numbering.numberOf(""), 4u);
    EXPECT_EQ(numbering.texts(), (std::vector<std::string_view>{"b", "a", "B", "b ", ""}));
    EXPECT_EQ(numbering.find("a"), 1u);
    EXPECT_EQ(numbering.find("c"), std::nullopt);
}

TEST(TextNumbering, KeepsEveryNumberWhileItGrows)
{
    std::vector<std::string> texts;
    for (int k = 0; k < 5000; ++k) texts.push_back("name" + std::to_string(k));
    // This text gets number 5000 and the next one 5001, so the loop below also checks that short
    // texts can still be added after an oversized one.
    texts.push_back(std::string(200000, 'x'));  // longer than a block of copies
    texts.push_back("after");
    TextNumbering numbering;
    for (const std::string& text : texts) numbering.numberOf(text);
    // A wrong size has to stop the test here, since the loop indexes texts() up to this count.
    ASSERT_EQ(numbering.size(), texts.size());
    for (std::uint32_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(numbering.numberOf(texts[k]), k);
        EXPECT_EQ(numbering.texts()[k], texts[k]);
        EXPECT_NE(numbering.texts()[k].data(), texts[k].data());  // a copy of its own
    }
    EXPECT_EQ(numbering.find("name5000"), std::nullopt);
}

// A numbered text is the numbering's one copy of it, with its number.
TEST(TextNumbering, GivesEqualTextsOneCopyAndOneNumber)
{
    // Declared before the numbering, which is given its address, so that it is destroyed after it.
    std::pmr::monotonic_buffer_resource memory;
    TextNumbering numbering(&memory);
    const std::string first = "draw";
    const std::string again = "draw";
    const NumberedText a = numbering.numbered(first);
    const NumberedText b = numbering.numbered("other");
    // Another text was added in between, so the equal addresses below show that the first copy
    // stayed in place.
    const NumberedText c = numbering.numbered(again);
    EXPECT_EQ(a.copy, "draw");
    EXPECT_EQ(a.number, 0u);
    EXPECT_EQ(b.number, 1u);
    EXPECT_EQ(c.number, 0u);
    EXPECT_EQ(c.copy.data(), a.copy.data());
    EXPECT_NE(a.copy.data(), first.data());
    EXPECT_EQ(numbering.numberOf("other"), 1u);
}

TEST(TextNumbering, FindsNothingWhenEmpty)
{
    const TextNumbering numbering;
    EXPECT_EQ(numbering.find(""), std::nullopt);
    EXPECT_EQ(numbering.size(), 0u);
}

}  // namespace
