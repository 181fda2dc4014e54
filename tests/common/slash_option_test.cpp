// A Windows user's "/o" for the option -o.

#include "common/slash_option.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(SlashOption, IsRefusedWithTheOptionMeant)
{
    const std::vector<std::string> options{"-i", "--input", "-o", "--output", "-check", "--check", "-q", "--quiet",
                                           "-baseAddress", "--base-address", "-h", "-help", "--help"};
    struct Case {
        std::string word;
        bool exists;
        std::optional<std::string> meant;  // the option named in the refusal; none: not refused
    };
    const Case cases[] = {
        {"/o", false, "-o"},
        {"/O", false, "-o"},
        {"/i", false, "-i"},
        {"/check", false, "-check"},
        {"/CHECK", false, "-check"},
        {"/q", false, "-q"},
        {"/quiet", false, "--quiet"},
        {"/output", false, "--output"},
        {"/baseaddress", false, "-baseAddress"},
        {"/base-address", false, "--base-address"},
        {"/help", false, "-help"},
        {"/H", false, "-h"},
        // A file or folder of that name in the root of the drive is an input.
        {"/o", true, std::nullopt},
        {"/check", true, std::nullopt},
        // No option's name, or no slash option at all.
        {"/x", false, std::nullopt},
        {"/", false, std::nullopt},
        {"//o", false, std::nullopt},
        {"/o/", false, std::nullopt},
        {"/o.xml", false, std::nullopt},
        {"/-o", false, std::nullopt},
        {"o", false, std::nullopt},
        {"-o", false, std::nullopt},
        {"\\o", false, std::nullopt},
        {"/mods/stadium.cs", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal = slashOptionRefusal(c.word, c.exists, options);
        if (!c.meant) {
            EXPECT_EQ(refusal, std::nullopt) << c.word;
            continue;
        }
        EXPECT_EQ(refusal, "unknown option '" + c.word + "'; options begin with - here (did you mean " + *c.meant + "?)")
            << c.word;
    }
}
