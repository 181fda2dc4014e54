#include "view_memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A memo whose computation counts its calls and answers the text's length.
struct CountingMemo {
    ViewMemo memo;
    int computed = 0;

    std::uint32_t valueOf(std::string_view text)
    {
        return memo.memoised(text, [this](std::string_view seen) {
            ++computed;
            return static_cast<std::uint32_t>(seen.size());
        });
    }
};

TEST(ViewMemo, ComputesOncePerViewAndKeepsEveryView)
{
    std::vector<std::string> texts;
    for (int k = 0; k < 20000; ++k) texts.push_back("accessor_" + std::to_string(k));
    CountingMemo counting;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : texts) EXPECT_EQ(counting.valueOf(text), text.size());
    }
    EXPECT_EQ(counting.computed, 20000);
    EXPECT_EQ(counting.memo.size(), 20000u);
}

TEST(ViewMemo, TellsViewsApartByPlaceAndLength)
{
    const std::string first = "GetBallPose";
    const std::string second = first;  // the same bytes elsewhere
    const std::string_view whole(first);
    CountingMemo counting;
    EXPECT_EQ(counting.valueOf(whole), 11u);
    EXPECT_EQ(counting.valueOf(second), 11u);
    EXPECT_EQ(counting.valueOf(whole.substr(0, 7)), 7u);  // same start, shorter
    EXPECT_EQ(counting.valueOf(whole), 11u);
    EXPECT_EQ(counting.computed, 3);
    // A view of nothing has no place: it is computed every time.
    EXPECT_EQ(counting.valueOf(std::string_view()), 0u);
    EXPECT_EQ(counting.valueOf(std::string_view()), 0u);
    EXPECT_EQ(counting.computed, 5);
    EXPECT_EQ(counting.memo.size(), 3u);
}

}  // namespace
