#include "decompiler/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
// digits read back, worked out with exact arithmetic, into `text`; false
// for every other float, which the general way prints.
//
// With p = 5 - X, where X is the decimal exponent, the magnitude times 10^p
// lies in [1e5, 1e6): the product is exact in a double (24 bits of the
// float times the 21 bits of 5^p at most), so rounding it to an integer,
// half to even as printf does, gives the six digits N. Both N and 10^p are
// exact floats, so N / 10^p divided in double and narrowed to float is the
// float nearest to the text, as strtof and strtod narrowed both read it.
bool printSixDigits(float value, FloatText& text)
{
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(static_cast<double>(value));
    int p = 0;
    double scaled = magnitude;
    while (scaled < 1e5 && p < 9) scaled = magnitude * kPowersOfTen[++p];
    if (!(scaled >= 1e5 && scaled < 1e6)) return false;  // zero, tiny, large, infinite or NaN
    const double digits = std::nearbyint(scaled);
    if (digits >= 1e6) return false;  // rounds up to the next decade
    if (std::bit_cast<std::uint32_t>(static_cast<float>(digits / kPowersOfTen[p])) !=
        std::bit_cast<std::uint32_t>(std::fabs(value))) {
        return false;
    }

    // The six digits, two at a time, with room behind them for whole-word
    // copies.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char six[16] = {};
    const auto n = static_cast<std::uint32_t>(digits);
    std::memcpy(six, kPairs + 2 * (n / 10000), 2);
    std::memcpy(six + 2, kPairs + 2 * (n / 100 % 100), 2);
    std::memcpy(six + 4, kPairs + 2 * (n % 100), 2);
    int last = 5;  // the last digit kept: trailing zeros after the point go
    while (last > 5 - p && six[last] == '0') --last;

    char* out = text.chars;
    if (std::signbit(value)) *out++ = '-';
    const int integerDigits = 6 - p;  // at most 6; none or fewer than none below 1
    if (integerDigits <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int k = integerDigits; k < 0; ++k) *out++ = '0';
        std::memcpy(out, six, 8);  // `chars` has room: at most 1 + 2 + 4 + 8 bytes
        out += last + 1;
    } else {
        std::memcpy(out, six, 8);
        out += integerDigits;
        if (last >= integerDigits) {
            *out++ = '.';
            std::memcpy(out, six + integerDigits, 8);
            out += last + 1 - integerDigits;
        }
    }
    *out = '\0';
    text.size = static_cast<std::size_t>(out - text.chars);
    return true;
}

}  // namespace

FloatText formatFloat(float value)
{
    FloatText text;
    if (printSixDigits(value, text)) return text;
    text = printGeneral(value, 6);
    if (std::isnan(value)) return text;
    // Nine significant digits always read back to the same float.
    for (int precision = 7; precision <= 9 && !readsBack(text, value); ++precision) {
        text = printGeneral(value, precision);
    }
    return text;
}
