#include "decompiler/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// from_chars is the quick way to read a text back; both it and strtof (or
// strtod) round correctly, so they agree. Where from_chars declines a text
// (it reports a range error where the C functions still give a value), the
// C functions decide.
float readAsFloat(const FloatText& text)
{
    float value;
    const auto result = std::from_chars(text.chars, text.chars + text.size, value);
    return result.ec == std::errc() ? value : std::strtof(text.chars, nullptr);
}

float readAsDoubleNarrowed(const FloatText& text)
{
    double value;
    const auto result = std::from_chars(text.chars, text.chars + text.size, value);
    return static_cast<float>(result.ec == std::errc() ? value : std::strtod(text.chars, nullptr));
}

bool readsBack(const FloatText& text, float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    return std::bit_cast<std::uint32_t>(readAsFloat(text)) == bits &&
           std::bit_cast<std::uint32_t>(readAsDoubleNarrowed(text)) == bits;
}

// printf's %.<precision>g of the float widened to double. to_chars with the
// general format and a precision is defined to print exactly that, the
// texts of infinities and NaN ("inf", "-inf", "nan", "-nan") included.
FloatText printGeneral(float value, int precision)
{
    FloatText text;
    const auto result = std::to_chars(text.chars, text.chars + sizeof text.chars - 1, static_cast<double>(value),
                                      std::chars_format::general, precision);
    text.size = static_cast<std::size_t>(result.ptr - text.chars);
    text.chars[text.size] = '\0';  // for strtof and strtod
    return text;
}

// %g of a float of magnitude 1e-4 to below 1e6 whose six significant
// digits read back, worked out with exact arithmetic; none for every other
// float, which the general way prints.
//
// With p = 5 - X, where X is the decimal exponent, the magnitude times 10^p
// lies in [1e5, 1e6): the product is exact in a double (24 bits of the
// float times the 21 bits of 5^p at most), so rounding it to an integer,
// half to even as printf does, gives the six digits N. Both N and 10^p are
// exact floats, so N / 10^p divided in double and narrowed to float is the
// float nearest to the text, as strtof and strtod narrowed both read it.
std::optional<FloatText> printSixDigits(float value)
{
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(static_cast<double>(value));
    int p = 0;
    double scaled = magnitude;
    while (scaled < 1e5 && p < 9) scaled = magnitude * kPowersOfTen[++p];
    if (!(scaled >= 1e5 && scaled < 1e6)) return std::nullopt;  // zero, tiny, large, infinite or NaN
    const double digits = std::nearbyint(scaled);
    if (digits >= 1e6) return std::nullopt;  // rounds up to the next decade
    if (std::bit_cast<std::uint32_t>(static_cast<float>(digits / kPowersOfTen[p])) !=
        std::bit_cast<std::uint32_t>(std::fabs(value))) {
        return std::nullopt;
    }

    char six[6];
    auto n = static_cast<std::uint32_t>(digits);
    for (int k = 5; k >= 0; --k, n /= 10) six[k] = static_cast<char>('0' + n % 10);
    int last = 5;  // the last digit kept: trailing zeros after the point go
    while (last > 5 - p && six[last] == '0') --last;

    FloatText text;
    std::size_t size = 0;
    if (std::signbit(value)) text.chars[size++] = '-';
    const int integerDigits = 6 - p;  // at most 6; none or fewer than none below 1
    if (integerDigits <= 0) {
        text.chars[size++] = '0';
        text.chars[size++] = '.';
        for (int k = integerDigits; k < 0; ++k) text.chars[size++] = '0';
        for (int k = 0; k <= last; ++k) text.chars[size++] = six[k];
    } else {
        for (int k = 0; k < integerDigits; ++k) text.chars[size++] = six[k];
        if (last >= integerDigits) {
            text.chars[size++] = '.';
            for (int k = integerDigits; k <= last; ++k) text.chars[size++] = six[k];
        }
    }
    text.chars[size] = '\0';
    text.size = size;
    return text;
}

}  // namespace

FloatText formatFloat(float value)
{
    if (const std::optional<FloatText> quick = printSixDigits(value)) return *quick;
    FloatText text = printGeneral(value, 6);
    if (std::isnan(value)) return text;
    // Nine significant digits always read back to the same float.
    for (int precision = 7; precision <= 9 && !readsBack(text, value); ++precision) {
        text = printGeneral(value, precision);
    }
    return text;
}
