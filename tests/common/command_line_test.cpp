/*
 * Checks how CommandLine sorts the words after the program name into options with values,
 * switches, operands, unknown options and an option that lacks its value. Several tests run a
 * table of word lists: parse() or a direct constructor call builds the object, and its answers are
 * compared with the expected row. Positions are indexes into the argument array, so the first word
 * after the program name is 1. wordsOf() turns returned words into plain pairs for comparison, and
 * shown() prints the failing row.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The list is taken by value, so putting the program name in front leaves the caller's row as it
// was. That array ends with this call while the result is queried later, so CommandLine must not
// keep a pointer into it. No switches are declared here; tests that need them call the constructor
// themselves.
CommandLine parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "program");
    return CommandLine(static_cast<int>(arguments.size()), arguments.data(),
                       {{"i", "input"}, {"o", "output"}, "baseAddress"});
}

}  // namespace

TEST(CommandLine, ParsesValueOptionsAsTyped)
{
    struct Case {
        std::vector<const char*> arguments;
        std::optional<std::string> i, o;
    };
    // A declared option standing where a value is due counts twice: in {"-i", "-o", "out.cs"} -i
    // gets "-o" and -o still gets "out.cs". The last value wins, but a final -i with nothing after
    // it leaves the earlier "a.xml" in place. One hyphen goes with the short name and two with the
    // long one, so "--i" and "-input" match nothing.
    const Case cases[] = {
        {{"-I", "a.xml"}, "a.xml", std::nullopt},
        {{"-i", "a.xml"}, "a.xml", std::nullopt},
        {{"-i", "a.xml", "-i", "b.xml"}, "b.xml", std::nullopt},
        {{"-i"}, std::nullopt, std::nullopt},
        {{"-i", "a.xml", "-i"}, "a.xml", std::nullopt},
        {{"-i", "-o", "out.cs"}, "-o", "out.cs"},
        {{"x", "-i", "a.xml"}, "a.xml", std::nullopt},
        {{"--i", "a.xml"}, std::nullopt, std::nullopt},
        {{"-input", "a.xml"}, std::nullopt, std::nullopt},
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
        // has() carries the check for {"-o", ""}: get() with the fallback "" would return the same
        // text for an absent option.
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
    // The count must equal the array's length, program name included. -V takes no value, so the -i
    // after it is still read as an option.
    const CommandLine line(4, arguments, {"i"}, {"v"});
    EXPECT_TRUE(line.hasSwitch("v"));
    EXPECT_FALSE(line.has("v"));
    EXPECT_EQ(line.get("i", ""), "a");
}

TEST(CommandLine, GetIntReadsDecimalAndHexadecimal)
{
    struct Case { const char* text; std::int32_t expected; };
    // Text without a readable number and numbers outside 32 bits give 0, not a wrapped or clamped
    // value: 0x80000000 is 2147483648, one past the maximum. A leading zero does not mean octal
    // ("010" is 10), and trailing letters are ignored ("12abc" is 12).
    const Case cases[] = {
        {"0x10638050", 274956368}, {"0X1f", 31}, {"123", 123}, {"010", 10}, {"game99", 0},
        {"0x80000000", 0}, {"12abc", 12}, {"-5", -5}, {"2147483647", 2147483647},
        {"-2147483648", -2147483648}, {"2147483648", 0}, {"", 0}, {"0x", 0}, {"  42", 42},
        {"99999999999999999999999", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse({"-baseAddress", c.text}).getInt("baseAddress"), c.expected) << c.text;
    EXPECT_EQ(parse({}).getInt("baseAddress"), 0);
}

using Words = std::vector<std::pair<int, std::string>>;

Words wordsOf(const std::vector<ArgumentWord>& words)
{
    Words result;
    for (const ArgumentWord& word : words) result.emplace_back(word.position, word.text);
    return result;
}

std::string shown(const std::vector<const char*>& arguments)
{
    std::string text;
    for (const char* argument : arguments) text += std::string("'") + argument + "' ";
    return text;
}

TEST(CommandLine, SortsTheWordsItDidNotTakeAsOptions)
{
    struct Case {
        std::vector<const char*> arguments;
        Words operands, unknown;
        std::string withoutValue;
    };
    // An unknown option takes no value: "--in" goes to the unknown words at 1 and "a.xml" becomes
    // the operand at 2. The first "--" is in no list, while a second one is an operand, as at 5.
    // After a missing value, as in {"-o", "--", "x"}, the x is not expected among the operands.
    const Case cases[] = {
        {{"-i", "a.xml"}, {}, {}, ""},
        {{"x", "-i", "a.xml", "y"}, {{1, "x"}, {4, "y"}}, {}, ""},
        {{"--in", "a.xml", "/i", "-i=a.xml"}, {{2, "a.xml"}, {3, "/i"}}, {{1, "--in"}, {4, "-i=a.xml"}}, ""},
        // A value is taken, also when it begins with a hyphen and is no option.
        {{"-i", "-5", "-o", "-x"}, {}, {}, ""},
        // "-" is an operand; the empty word too.
        {{"", "-", "-q"}, {{1, ""}, {2, "-"}}, {{3, "-q"}}, ""},
        // A value option as the last argument is no unknown option; it lacks its value.
        {{"a.xml", "-I"}, {{1, "a.xml"}}, {}, "-I"},
        {{"-i", "a.xml", "-i"}, {}, {}, "-i"},
        {{"-i", "-o"}, {}, {}, "-o"},
        // "--" ends the options and is never a value.
        {{"-i", "a", "--", "-b.xml", "--", "-o"}, {{4, "-b.xml"}, {5, "--"}, {6, "-o"}}, {}, ""},
        {{"-o", "--", "x"}, {}, {}, "-o"},
        {{"--output", "--", "x"}, {}, {}, "--output"},
        // "-o -" gives -o the value "-", which is no operand then.
        {{"-o", "-", "a"}, {{3, "a"}}, {}, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(wordsOf(line.operands()), c.operands) << shown(c.arguments);
        EXPECT_EQ(wordsOf(line.unknownOptions()), c.unknown) << shown(c.arguments);
        EXPECT_EQ(line.optionWithoutValue(), c.withoutValue) << shown(c.arguments);
    }
}

TEST(CommandLine, TakesLongFormsAndNameEqualsValue)
{
    struct Case {
        std::vector<const char*> arguments;
        Words i;
        std::optional<std::string> o;
        bool check;
        std::string switchWithValue;
    };
    // A value after "=" has the position of its whole word, so "--Input=a.xml" gives 1, whereas
    // "--input" "a.xml" gives 2. The split is at the first "=", which leaves "a=b" whole. The "="
    // form needs the long name: "-I=d" adds nothing to the values of i.
    const Case cases[] = {
        {{"--input", "a.xml", "--OUTPUT", "out"}, {{2, "a.xml"}}, "out", false, ""},
        {{"--Input=a.xml", "--check"}, {{1, "a.xml"}}, std::nullopt, true, ""},
        // The value after "=" is taken as it is, a hyphen included, and is no option.
        {{"--output=-q", "--input="}, {{2, ""}}, "-q", false, ""},
        {{"--output=a=b"}, {}, "a=b", false, ""},
        {{"--check=yes"}, {}, std::nullopt, false, "--check=yes"},
        // Every -i is kept, in its place.
        {{"-i", "a", "b", "--input", "c", "-I=d"}, {{2, "a"}, {5, "c"}}, std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        const char* const program = "program";
        std::vector<const char*> arguments{program};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line(static_cast<int>(arguments.size()), arguments.data(), {{"i", "input"}, {"o", "output"}},
                               {{"check", "check"}, {"q", "quiet"}});
        EXPECT_EQ(wordsOf(line.values("i")), c.i) << shown(c.arguments);
        EXPECT_EQ(line.has("o"), c.o.has_value()) << shown(c.arguments);
        if (c.o) {
            EXPECT_EQ(line.get("o", ""), *c.o) << shown(c.arguments);
        }
        EXPECT_EQ(line.hasSwitch("check"), c.check) << shown(c.arguments);
        EXPECT_EQ(line.switchWithValue(), c.switchWithValue) << shown(c.arguments);
    }
}

TEST(CommandLine, DeclaredSwitchesAreUsed)
{
    const char* arguments[] = {"program", "-CHECK", "-q", "-strict", "a.xml", "--Quiet"};
    const CommandLine line(6, arguments, {"i"}, {"check", {"q", "quiet"}});
    EXPECT_TRUE(line.hasSwitch("check"));
    EXPECT_TRUE(line.hasSwitch("q"));
    EXPECT_FALSE(line.hasSwitch("strict"));
    EXPECT_EQ(wordsOf(line.unknownOptions()), (Words{{3, "-strict"}}));
    EXPECT_EQ(wordsOf(line.operands()), (Words{{4, "a.xml"}}));
}
