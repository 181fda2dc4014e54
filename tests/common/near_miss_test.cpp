/*
 * Checks that nearMiss() names the one candidate a mistyped word is nearest to, and gives an empty
 * optional when the word is too far off or two candidates are equally near.
 */
#include "common/near_miss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr std::string_view kElements[] = {"TransformAccessor", "PoseAccessor", "Set1Accessor", "Set2Accessor",
                                          "BoundingRadius", "ObjectId", "Name"};

}  // namespace

TEST(NearMiss, FindsTheOneNameATypoIsNearest)
{
    struct Case {
        std::string_view word;
        std::optional<std::string_view> meant;
    };
    // Two edits are still accepted for these long names: "TransfxrmAcessor" has one letter
    // replaced and one removed, and a third edit ends the match. Letter case costs nothing, or
    // "OBJECTID" would be six edits from "ObjectId".
    const Case cases[] = {
        {"TransformAcessor", "TransformAccessor"},   // one removed
        {"TransformAccessorr", "TransformAccessor"}, // one inserted
        {"TransfromAccessor", "TransformAccessor"},  // two swapped: one edit
        {"TransfxrmAcessor", "TransformAccessor"},   // two edits
        {"TransfxrmAcesor", std::nullopt},           // three
        {"BoundingRaduis", "BoundingRadius"},
        {"OBJECTID", "ObjectId"},                    // letter case only
        {"objectid", "ObjectId"},
        {"ObjectID", "ObjectId"},
        {"Nmae", "Name"},
        {"PoseAccessor", "PoseAccessor"},            // itself
        {"Set3Accessor", std::nullopt},              // as near to Set1Accessor as to Set2Accessor
        {"Set1Acessor", "Set1Accessor"},
        {"Colour", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nearMiss(c.word, kElements), c.meant) << c.word;
}

TEST(NearMiss, ALengthGapOfThreeIsTooFar)
{
    constexpr std::string_view candidates[] = {"-i", "-check"};
    EXPECT_EQ(nearMiss("-chec", candidates), std::optional<std::string_view>("-check"));
    // "-ch" is three letters short of "-check" and two edits from "-i"; neither is accepted, so
    // two edits are too many for so short a word.
    EXPECT_EQ(nearMiss("-ch", candidates), std::nullopt);
    EXPECT_EQ(nearMiss("--input", candidates), std::nullopt);
    EXPECT_EQ(nearMiss("-x", std::span<const std::string_view>()), std::nullopt);
}
