#include "decompiler/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

}  // namespace

FloatText formatFloat(float value)
{
    FloatText text = printGeneral(value, 6);
    if (std::isnan(value)) return text;
    // Nine significant digits always read back to the same float.
    for (int precision = 7; precision <= 9 && !readsBack(text, value); ++precision) {
        text = printGeneral(value, precision);
    }
    return text;
}
