#include "common/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

CommandLine parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "program");
    return CommandLine(static_cast<int>(arguments.size()), arguments.data(), {"i", "o", "baseAddress"});
}

}  // namespace

TEST(CommandLine, ParsesValueOptionsAsTyped)
{
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::string> i, o;
    };
    const Case cases[] = {
        {{"-I", "a.xml"}, "a.xml", std::nullopt},
        {{"-i", "a.xml"}, "a.xml", std::nullopt},
        {{"-i", "a.xml", "-i", "b.xml"}, "b.xml", std::nullopt},
        {{"-i"}, std::nullopt, std::nullopt},
        {{"-i", "a.xml", "-i"}, "a.xml", std::nullopt},
        {{"-i", "-o", "out.cs"}, "-o", "out.cs"},
        {{"x", "-i", "a.xml"}, "a.xml", std::nullopt},
        {{"--i", "a.xml"}, std::nullopt, std::nullopt},
        {{"/i", "a.xml"}, std::nullopt, std::nullopt},
        {{"-i=a.xml"}, std::nullopt, std::nullopt},
        {{"-o", ""}, std::nullopt, ""},
        {{"-", "a", "-q", "b"}, std::nullopt, std::nullopt},
        {{"-i", "Mixed Case.XML"}, "Mixed Case.XML", std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(a) + ' ';
        EXPECT_EQ(line.has("i"), c.i.has_value()) << shown;
        EXPECT_EQ(line.has("o"), c.o.has_value()) << shown;
        if (c.i) {
            EXPECT_EQ(line.get("i", ""), *c.i) << shown;
        }
        if (c.o) {
            EXPECT_EQ(line.get("o", ""), *c.o) << shown;
        }
    }
    EXPECT_EQ(parse({}).get("i", "fallback"), "fallback");
}

TEST(CommandLine, MatchesMixedCaseDeclarationsInAnyCase)
{
    for (const char* spelling : {"-baseAddress", "-baseaddress", "-BASEADDRESS", "-BaseADDRESS"}) {
        const CommandLine line = parse({spelling, "fifa10"});
        EXPECT_TRUE(line.has("baseAddress")) << spelling;
        EXPECT_TRUE(line.has("BASEADDRESS")) << spelling;
        EXPECT_EQ(line.get("baseaddress", ""), "fifa10");
    }
    EXPECT_FALSE(parse({"-undeclared", "x"}).has("undeclared"));
}

TEST(CommandLine, SwitchesDoNotCountAsValues)
{
    const char* arguments[] = {"program", "-V", "-i", "a"};
    const CommandLine line(4, arguments, {"i"}, {"v"});
    EXPECT_TRUE(line.hasSwitch("v"));
    EXPECT_FALSE(line.has("v"));
    EXPECT_EQ(line.get("i", ""), "a");
}

TEST(CommandLine, GetIntReadsDecimalAndHexadecimal)
{
    struct Case { const char* text; std::int32_t expected; };
    const Case cases[] = {
        {"0x10638050", 274956368}, {"0X1f", 31}, {"123", 123}, {"010", 10}, {"game99", 0},
        {"0x80000000", 0}, {"12abc", 12}, {"-5", -5}, {"2147483647", 2147483647},
        {"-2147483648", -2147483648}, {"2147483648", 0}, {"", 0}, {"0x", 0}, {"  42", 42},
        {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse({"-baseAddress", c.text}).getInt("baseAddress"), c.expected) << c.text;
    EXPECT_EQ(parse({}).getInt("baseAddress"), 0);
}

TEST(CommandLine, ReportsTheArgumentsItDidNotUse)
{
    struct Case {
        std::vector<const char*> arguments;
        std::vector<std::pair<int, std::string>> unused;
        std::string withoutValue;
    };
    const Case cases[] = {
        {{"-i", "a.xml"}, {}, ""},
        {{"x", "-i", "a.xml", "y"}, {{1, "x"}, {4, "y"}}, ""},
        {{"--input", "a.xml", "/i", "-i=a.xml"}, {{1, "--input"}, {2, "a.xml"}, {3, "/i"}, {4, "-i=a.xml"}}, ""},
        // A value is used, also when it begins with a hyphen and is no option.
        {{"-i", "-5", "-o", "-x"}, {}, ""},
        {{"", "-", "-q"}, {{1, ""}, {2, "-"}, {3, "-q"}}, ""},
        // A value option as the last argument is no unknown option; it lacks its value.
        {{"a.xml", "-I"}, {{1, "a.xml"}}, "-I"},
        {{"-i", "a.xml", "-i"}, {}, "-i"},
        {{"-i", "-o"}, {}, "-o"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        std::vector<std::pair<int, std::string>> unused;
        for (const UnusedArgument& argument : line.unusedArguments()) unused.emplace_back(argument.position, argument.text);
        EXPECT_EQ(unused, c.unused) << c.arguments.size() << " arguments, first " << c.arguments[0];
        EXPECT_EQ(line.optionWithoutValue(), c.withoutValue) << c.arguments[0];
    }
}

TEST(CommandLine, DeclaredSwitchesAreUsed)
{
    const char* arguments[] = {"program", "-CHECK", "-q", "-strict", "a.xml"};
    const CommandLine line(5, arguments, {"i"}, {"check", "q"});
    EXPECT_TRUE(line.hasSwitch("check"));
    EXPECT_TRUE(line.hasSwitch("q"));
    EXPECT_FALSE(line.hasSwitch("strict"));
    ASSERT_EQ(line.unusedArguments().size(), 2u);
    EXPECT_EQ(line.unusedArguments()[0].text, "-strict");
    EXPECT_EQ(line.unusedArguments()[1].text, "a.xml");
}

TEST(CommandLine, TellsWhereTheValueThatCountsStands)
{
    const CommandLine line = parse({"b.xml", "-i", "a.xml", "-o", "x", "-i", "c.xml"});
    EXPECT_EQ(line.valuePosition("i"), 7);
    EXPECT_EQ(line.valuePosition("O"), 5);
    EXPECT_EQ(line.valuePosition("baseAddress"), 0);
}
