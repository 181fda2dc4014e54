/*
 * Runs tables of texts through the compiler's small text readers and compares the results exactly,
 * so a changed edge case shows up as a failing row. Short local wrappers adapt the readers first:
 * one gathers the fields that a callback receives into a list, two keep a reading's value without
 * its fit, and one turns a wrong field count into no point. The loops over the tables trace the
 * input text, so a failure names its row.
 */
#include "compiler/text_helpers.h"
#include "compiler/value_syntax.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// Comparing bits lets the tables check what == on floats can't: a NaN is unequal to itself, and -0
// (0x80000000) equals 0 (0x00000000).
std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// The readings' values alone, as the tables below give them.

std::vector<std::string> splitFields(std::string_view text, EmptyFields emptyFields, QuoteGrouping quoting)
{
    std::vector<std::string> fields;
    // This working buffer lives only until the function returns; the fields outlast it because
    // each view is copied into a string of its own.
    std::string scratch;
    forEachField(text, emptyFields, quoting, scratch, [&](std::string_view field) { fields.emplace_back(field); });
    return fields;
}

// The fit is dropped here, so "abc", "1e39" and "" all give a plain 0; NumberReadings checks what
// tells them apart.
float toFloat(std::string_view text)
{
    return readFloat(text).value;
}

// A saturated value looks like an exact one here: "4294967296" and "4294967295" both give
// 4294967295.
std::uint32_t toUnsignedInteger(std::string_view text)
{
    return readUnsignedInteger(text).value;
}

// No point unless the text splits into exactly three fields.
std::optional<std::array<float, 3>> toPoint(std::string_view text)
{
    const PointReading reading = readPoint(text);
    // The number of fields decides, not whether they were numbers: "1,abc,3" passes with 0 in the
    // middle.
    if (reading.fieldCount != 3) return std::nullopt;
    return reading.point;
}

// The set is narrower than that of the C library's isspace, which also takes \v and \f.
TEST(Trim, RemovesBlanksTabsAndLineBreaksAtBothEndsOnly)
{
    EXPECT_EQ(trim(" \t\r\n a b \n\t"), "a b");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim("\va\f"), "\va\f");  // vertical tab and form feed are kept
}

// One row: a text, the two settings it is split with and the fields expected, in order. An empty
// list means that no field is reported at all, which differs from a list holding one empty text.
struct SplitCase {
    std::string_view text;
    EmptyFields emptyFields;
    QuoteGrouping quoting;
    std::vector<std::string> fields;
};

// With Keep, n commas outside quotes give n + 1 fields, so "" gives one empty field and "1,2,"
// gives three. With Drop, a field that is empty after trimming vanishes, so "" gives none. A line
// break stops the splitting, and what follows it is lost.
TEST(SplitFields, FollowsCommasQuotesAndLineBreaks)
{
    // Grouping removes the quote marks and joins the parts around them: " a", " b " and "c " make
    // " a b c ", which is then trimmed to "a b c". With grouping off a quote mark is an ordinary
    // character, so "1,2" in quotes splits at its comma and each half keeps its mark.
    const SplitCase cases[] = {
        {"1,2,3", EmptyFields::Keep, QuoteGrouping::On, {"1", "2", "3"}},
        {"1,2,", EmptyFields::Keep, QuoteGrouping::On, {"1", "2", ""}},
        {"", EmptyFields::Keep, QuoteGrouping::On, {""}},
        {"\"1,5\",2", EmptyFields::Keep, QuoteGrouping::On, {"1,5", "2"}},
        {"1,2\n3", EmptyFields::Keep, QuoteGrouping::On, {"1", "2"}},
        {"\"1,\n2\",3", EmptyFields::Keep, QuoteGrouping::On, {"1,"}},      // a line break ends even a quote
        {" a\" b \"c ,d", EmptyFields::Keep, QuoteGrouping::On, {"a b c", "d"}},
        {"\"unclosed, quote", EmptyFields::Keep, QuoteGrouping::On, {"unclosed, quote"}},
        {" 1, ,2 ", EmptyFields::Drop, QuoteGrouping::Off, {"1", "2"}},
        {"", EmptyFields::Drop, QuoteGrouping::Off, {}},
        {"\"1,2\"", EmptyFields::Drop, QuoteGrouping::Off, {"\"1", "2\""}},
        {",,", EmptyFields::Keep, QuoteGrouping::Off, {"", "", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(splitFields(c.text, c.emptyFields, c.quoting), c.fields);
    }
}

// A number too large becomes plain 0 and loses even its minus sign, while a subnormal keeps it:
// "-1e39" gives 0x00000000, "-1e-40" gives 0x800116C2.
TEST(ToFloat, ReadsLikeStrtofAndFallsBackToZero)
{
    // The words are IEEE 754 singles. 2.5 is 1.25 * 2^1: the biased exponent 128 gives 0x40000000
    // and the fraction 0.25 adds 0x00200000, together 0x40200000.
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {" 2.5abc", 0x40200000},   // 2.5
        {"-2", 0xC0000000},
        {"1e-40", 0x000116C2},     // subnormal: 1e-40 / 2^-149 = 71362.4
        {"-1e-40", 0x800116C2},
        {"1e-50", 0x00000000},     // below the subnormals: zero
        {"-0", 0x80000000},
        {"1e39", 0x00000000},      // too large for a float
        {"-1e39", 0x00000000},
        {"abc", 0x00000000},
        {"", 0x00000000},
        {"0x1p3", 0x41000000},     // 8, as strtof reads hexadecimal
        {"inf", 0x7F800000},       // an infinity that is written out is kept
        {"nan", 0x7FC00000},
        {"-nan", 0xFFC00000},
        {"nan(0x12345)", 0x7FC12345},  // a NaN keeps its sign and its payload (quiet bit 0x00400000)
        {"-nan(7)", 0xFFC00007},
        {"nan(0123)", 0x7FC00053},                   // the payload reads like a C literal: 0123 is octal 83
        {"nan(abc)", 0x7FC00000},                    // no number in the parentheses: no payload
        {"nan(4194305)", 0x7FC00001},                // 0x400001: only the low 22 bits are kept
        {"nan(99999999999999999999999)", 0x7FFFFFFF},  // saturated, then cut to 22 bits
    };
    for (const auto& [text, bits] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(bitsOf(toFloat(text)), bits);
    }
}

// How much of its text each reading used, for the reader's warnings.
TEST(NumberReadings, TellWhetherTheWholeTextWasANumber)
{
    using F = NumberFit;
    // Blank text is Whole with value 0, but a lone prefix or sign such as "0x" or "+" counts as
    // text left over. Where both faults apply, the left-over text wins: "99999999999x" saturates
    // to 0xFFFFFFFF yet is TextLeftOver, not OutOfRange.
    const std::tuple<std::string_view, std::uint32_t, NumberFit> integers[] = {
        {"12", 12, F::Whole},          {" 0x10 ", 16, F::Whole},     {"-5", 0xFFFFFFFB, F::Whole},
        {"", 0, F::Whole},             {"  ", 0, F::Whole},          {"12abc", 12, F::TextLeftOver},
        {"abc", 0, F::TextLeftOver},   {"1O", 1, F::TextLeftOver},   {"1,5", 1, F::TextLeftOver},
        {"0x", 0, F::TextLeftOver},    {"+", 0, F::TextLeftOver},    {"4294967295", 0xFFFFFFFF, F::Whole},
        {"99999999999", 0xFFFFFFFF, F::OutOfRange},                  {"-2147483648", 0x80000000, F::Whole},
        {"-99999999999", 0x80000000, F::OutOfRange},                 {"99999999999x", 0xFFFFFFFF, F::TextLeftOver},
    };
    for (const auto& [text, value, fit] : integers) {
        SCOPED_TRACE(std::string(text));
        const NumberReading<std::uint32_t> reading = readUnsignedInteger(text);
        EXPECT_EQ(reading.value, value);
        EXPECT_EQ(reading.fit, fit);
    }
    // Floats: strtof for readFloat, strtod narrowed for readDoubleAsFloat.
    const std::tuple<std::string_view, std::uint32_t, NumberFit, std::uint32_t, NumberFit> floats[] = {
        {"1.5", 0x3FC00000, F::Whole, 0x3FC00000, F::Whole},
        {" 1e3 ", 0x447A0000, F::Whole, 0x447A0000, F::Whole},
        {"1O", 0x3F800000, F::TextLeftOver, 0x3F800000, F::TextLeftOver},
        {"abc", 0, F::TextLeftOver, 0, F::TextLeftOver},
        {"", 0, F::Whole, 0, F::Whole},
        {"1e39", 0, F::OutOfRange, 0x7F800000, F::OutOfRange},  // strtof's reading gives 0, the narrowed double inf
        {"-1e39", 0, F::OutOfRange, 0xFF800000, F::OutOfRange},
        {"inf", 0x7F800000, F::Whole, 0x7F800000, F::Whole},
        {"1e-40", 0x000116C2, F::Whole, 0x000116C2, F::Whole},  // a subnormal is no overflow
        // strtof keeps the low 22 bits of a NaN's payload; strtod keeps 51, of
        // which narrowing keeps the top 22 (bits 29 to 50).
        {"nan(123)", 0x7FC0007B, F::Whole, 0x7FC00000, F::Whole},
        {"nan(0x4000000000000)", 0x7FC00000, F::Whole, 0x7FE00000, F::Whole},  // bit 50 becomes bit 21
        {"-nan(0x400001)", 0xFFC00001, F::Whole, 0xFFC00000, F::Whole},
        {"nan(0x7FFFFFFFFFFFF)", 0x7FFFFFFF, F::Whole, 0x7FFFFFFF, F::Whole},  // all 51 bits: all 22 either way
    };
    for (const auto& [text, floatBits, floatFit, doubleBits, doubleFit] : floats) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(bitsOf(readFloat(text).value), floatBits);
        EXPECT_EQ(readFloat(text).fit, floatFit);
        EXPECT_EQ(bitsOf(readDoubleAsFloat(text).value), doubleBits);
        // In every row the two readings agree on the fit and differ at most in the value.
        EXPECT_EQ(readDoubleAsFloat(text).fit, doubleFit);
    }
    // With the minus sign, which the wrapped value no longer shows.
    const std::tuple<std::string_view, std::optional<std::uint64_t>, NumberFit, bool> wide[] = {
        {"5", 5, F::Whole, false},
        {" 5 ", 5, F::Whole, false},
        {"five", std::nullopt, F::TextLeftOver, false},
        {"12abc", 12, F::TextLeftOver, false},
        {"99999999999999999999", std::nullopt, F::OutOfRange, false},
        {"18446744073709551615", 0xFFFFFFFFFFFFFFFF, F::Whole, false},
        {"-1", 0xFFFFFFFFFFFFFFFF, F::Whole, true},
        {"-18446744073709551615", 1, F::Whole, true},
        {" -0", 0, F::Whole, true},
        {"12-3", 12, F::TextLeftOver, false},
    };
    // Out of range gives no value here, where readUnsignedInteger saturates. A minus counts only
    // before the digits, so "12-3" is 12 and not negative. "-18446744073709551615" wraps to 2^64 -
    // (2^64 - 1) = 1.
    for (const auto& [text, value, fit, negative] : wide) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(readUInt64(text).value, value);
        EXPECT_EQ(readUInt64(text).fit, fit);
        EXPECT_EQ(readUInt64(text).negative, negative);
    }
}

// Leading white space is skipped, a vertical tab included, and then one sign may stand directly
// before the digits: "- 1" and "+-1" give nothing. Hexadecimal is not read, so "0x10" is the 0
// before the x.
TEST(ToUInt64, ReadsDecimalsWithOneSign)
{
    // "-1" wraps to this value and "-2" to one less, but a decimal one past it,
    // 18446744073709551616, gives no value instead of wrapping to 0.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
        {"42", 42},
        {" \t\v42x", 42},
        {"+7", 7},
        {"-1", kMax},
        {"-2", kMax - 1},
        {"0x10", 0},
        {"18446744073709551615", kMax},
        {"18446744073709551616", std::nullopt},
        {"123456789012345678901", std::nullopt},  // 21 digits
        {"x1", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(toUInt64(text), value);
    }
}

// The two signs have different limits: positives stop at 4294967295, negatives at -2147483648,
// whose word is 0x80000000. Within them a negative is taken from 2^32, so "-0x10" gives 2^32 - 16
// = 0xFFFFFFF0.
TEST(ToUnsignedInteger, SaturatesAndReadsNegativesAsTwosComplement)
{
    // Leading zeros do not select octal, as they do in a NaN's payload: read that way,
    // "00000000004294967295" would stop at its first 9 with 042, which is 34.
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"0", 0},
        {"16", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"12abc", 12},
        {"  +7", 7},
        {"4294967295", 4294967295},
        {"4294967296", 4294967295},
        {"12345678901", 4294967295},
        {"00000000004294967295", 4294967295},
        {"0x100000000", 4294967295},
        {"0x", 0},
        {"abc", 0},
        {"", 0},
        {"-5", 0xFFFFFFFB},
        {" -1", 0xFFFFFFFF},
        {"-0x10", 0xFFFFFFF0},
        {"-2147483648", 0x80000000},
        {"-2147483649", 0x80000000},
        {"-99999999999", 0x80000000},
        {"-abc", 0},
        {"-0", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(toUnsignedInteger(text), value);
    }
}

// Quotes group and empty fields count, so "1,2,3," has four fields, and 1,2 in quotes followed by
// ,3 has two; neither gives a point. A field that is no number, or too large for a float, becomes
// 0 and leaves the other two as they are.
TEST(ToPoint, NeedsExactlyThreeFields)
{
    using Point = std::array<float, 3>;
    const std::pair<std::string_view, std::optional<Point>> cases[] = {
        {"1,2,3", Point{1, 2, 3}},
        {" 1 , 2 , 3 ", Point{1, 2, 3}},
        {"\"1\",\"2\",\"3\"", Point{1, 2, 3}},
        {"1,abc,3", Point{1, 0, 3}},
        {"1e39,2,3", Point{0, 2, 3}},
        {"1,2", std::nullopt},
        {"1,2,3,", std::nullopt},
        {"\"1,2\",3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, point] : cases) {
        SCOPED_TRACE(std::string(text));
        // Plain == serves here because no row holds a NaN; a missing point equals only a missing
        // point.
        EXPECT_EQ(toPoint(text), point);
    }
}

// The whole text has to match: the parentheses are required, and a blank on either side is not
// trimmed away.
TEST(NullNameFormat, IsTheWordNullInParenthesesInAnyCase)
{
    EXPECT_TRUE(isNullNameFormat("(null)"));
    EXPECT_TRUE(isNullNameFormat("(NULL)"));
    EXPECT_TRUE(isNullNameFormat("(NuLl)"));
    EXPECT_FALSE(isNullNameFormat(""));
    EXPECT_FALSE(isNullNameFormat("null"));
    EXPECT_FALSE(isNullNameFormat(" (null)"));
    EXPECT_FALSE(isNullNameFormat("(null) "));
}

// A decimal that fits 64 bits is cut to its low half, so "4294967296" (2^32) gives 0 instead of
// saturating. Text without a readable number gives 0xFFFFFFFF, the same word as "-1", so the
// result alone can't tell the two apart.
TEST(AccessorNumber, KeepsTheLow32BitsOfADecimal)
{
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"123", 123},
        {" 42", 42},
        {"12abc", 12},
        {"abc", 0xFFFFFFFF},
        {"NULL", 0xFFFFFFFF},
        {"-1", 0xFFFFFFFF},
        {"-2", 0xFFFFFFFE},
        {"4294967296", 0},
        {"0x10", 0},
        {"18446744073709551616", 0xFFFFFFFF},
    };
    for (const auto& [text, word] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(accessorNumber(text), word);
    }
}

// Text that starts with "list" in small letters becomes that word and the numbers from its first
// braces, each after an LF and written as a signed 32-bit decimal. The start alone decides, so
// "listing" becomes "list"; other text comes back unchanged.
TEST(StoredVarType, RewritesListsOnly)
{
    // 4294967295 is 0xFFFFFFFF, which is -1 when signed. A field that begins with no number is
    // left out and the closing brace may be absent, so "list{1,,2,x,3" still gives 1, 2 and 3.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"list {1,2,3 }", "list\n1\n2\n3"},
        {"list{ 1, 2 ,3}", "list\n1\n2\n3"},
        {"list{1,,2,x,3", "list\n1\n2\n3"},
        {"list{-1}", "list\n-1"},
        {"list{4294967295}", "list\n-1"},
        {"list{-2147483649}", "list\n2147483647"},        // the low 32 bits
        {"list{99999999999999999999}", "list"},           // more than 64 bits: left out
        {"list{12abc}", "list\n12"},
        {"list{1, ,2}", "list\n1\n2"},
        {"list{7,8", "list\n7\n8"},
        {"list{}", "list"},
        {"list{1}{2}", "list\n1"},
        {"list{\"1,2\"}", "list\n2"},                     // quotes are ordinary bytes here
        {"list{5\n6}", "list\n5"},
        {"listing", "list"},
        {"list", "list"},
        {"List{1}", "List{1}"},
        {"lis", "lis"},
        {"int", "int"},
        {"", ""},
    };
    for (const auto& [varType, stored] : cases) {
        SCOPED_TRACE(std::string(varType));
        EXPECT_EQ(storedVarType(varType), stored);
    }
}

}  // namespace
