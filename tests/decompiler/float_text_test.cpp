#include "decompiler/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

TEST(FloatText, PrintsAsPercentGWhenThatReadsBackElseWithMoreDigits)
{
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {-2.0f, "-2"},
        {10.0f, "10"},
        {0.1f, "0.1"},
        {100000.0f, "100000"},
        {1e6f, "1e+06"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
        {1.2345678f, "1.2345678"},
        {123456789.0f, "1.2345679e+08"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.4013e-45"},
        {std::bit_cast<float>(0x007FFFFFu), "1.1754942e-38"},  // the largest subnormal
        {0.5f, "0.5"},
        {-0.25f, "-0.25"},
        {0.001234f, "0.001234"},
        {0.0001f, "0.0001"},         // just below 1e-4, six digits round it up to it
        {123456.5f, "123456.5"},     // %g rounds the tie to even, 123456, which is another float
        {999999.5f, "999999.5"},     // %g rounds it to 1e+06
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFloat(c.value).view(), c.text);
    }
}

// The rule spelled out with the C library: %g, then %.7g, %.8g, %.9g, the
// first whose text strtof and strtod (narrowed) both read back bit for bit.
// NaN keeps its sign, as glibc prints it (not every C runtime does).
std::string byTheCLibrary(float value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    char text[64];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::isnan(value)) break;
        const auto bits = std::bit_cast<std::uint32_t>(value);
        if (std::bit_cast<std::uint32_t>(std::strtof(text, nullptr)) == bits &&
            std::bit_cast<std::uint32_t>(static_cast<float>(std::strtod(text, nullptr))) == bits) {
            break;
        }
    }
    return text;
}

TEST(FloatText, AgreesWithTheCLibraryOnRandomBitPatterns)
{
    std::mt19937 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        ASSERT_EQ(formatFloat(value).view(), byTheCLibrary(value)) << std::bit_cast<std::uint32_t>(value);
    }
}

// Floats of the magnitudes that documents mostly hold, 1e-5 to 2e6, where
// most of them print with six digits.
TEST(FloatText, AgreesWithTheCLibraryOnTheUsualMagnitudes)
{
    std::mt19937 random(20261222);
    const auto least = std::bit_cast<std::uint32_t>(1e-5f);
    const auto most = std::bit_cast<std::uint32_t>(2e6f);
    std::uniform_int_distribution<std::uint32_t> bits(least, most);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(bits(random)) * (i % 2 == 0 ? 1.0f : -1.0f);
        ASSERT_EQ(formatFloat(value).view(), byTheCLibrary(value)) << std::bit_cast<std::uint32_t>(value);
    }
}

}  // namespace
