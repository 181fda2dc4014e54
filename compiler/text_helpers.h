#pragma once

// Byte-string operations with which the compiler reads the values of an XML
// scene document. None of them fails outward: a text that is not a number
// reads as the fallback its caller documents.

#include "common/ascii.h"  // toLower

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// `text` without the blanks, tabs, CRs and LFs at its start and end.
std::string_view trim(std::string_view text);

enum class EmptyFields { Keep, Drop };
enum class QuoteGrouping { Off, On };

// Splits `text` at commas into trimmed fields, handed one by one to
// `useField` without building a list. A CR or LF ends the text, also inside
// quotes. With QuoteGrouping::On a double quote switches grouping on and off
// and is dropped, and a comma inside quotes is an ordinary byte; with Off
// double quotes are ordinary bytes. With EmptyFields::Keep a text with n
// separating commas gives n + 1 fields (the empty text gives one empty
// field); with Drop, fields that are empty after trimming are left out. A
// field is a view into `text`, or into `scratch` when quotes were dropped
// from it, valid only during the call. Returns the number of fields.
template <typename UseField>
std::size_t forEachField(std::string_view text, EmptyFields emptyFields, QuoteGrouping quoting,
                         std::string& scratch, UseField useField);

// The value of a plain decimal "[-]digits[.digits]" whose digits form an
// integer of at most 24 bits, with at most 10 after the point: the float
// nearest to it, as strtof gives it, and as strtod narrowed to float gives
// it too (a decimal that short never lies close enough to a midpoint between
// two floats for the double's rounding to matter). No value for any other
// text.
std::optional<float> plainDecimal(std::string_view text);

// How much of a number's text its reading used: all of it (white space
// around the number aside), not all (trailing text ignored, or no number at
// all), or a number out of the type's range (the reading documents what it
// gives then).
enum class NumberFit : std::uint8_t { Whole, TextLeftOver, OutOfRange };

template <typename Value>
struct NumberReading {
    Value value{};
    NumberFit fit = NumberFit::Whole;
    bool negative = false;  // the integer readings: the number's text has a minus sign
};

// The text as strtof reads it: leading white space, a number, trailing text
// ignored. A value below the normal float range reads as strtof gives it (a
// subnormal or a signed zero), and a NaN with the payload strtof gives it. A
// text that does not start with a number, and a value too large for a
// float, read as 0.
NumberReading<float> readFloat(std::string_view text);

// The text as strtod reads it, narrowed to float, as the XML library reads
// a float value; a value too large for a float reads as an infinity. A NaN
// keeps only the top 22 of its double payload's 51 bits: nan(123) reads as
// the plain quiet NaN 0x7FC00000, nan(0x4000000000000) as 0x7FE00000. A text
// that does not start with a number reads as 0.
NumberReading<float> readDoubleAsFloat(std::string_view text);

// A decimal number as strtoull reads it in base 10: leading white space, one
// optional sign (a minus negates modulo 2^64, so -1 is the largest value),
// digits, trailing text ignored. No value when there is no digit or the
// number does not fit in 64 bits. The reading tells whether the sign was a
// minus, so that the number the text says can be told from its value.
std::optional<std::uint64_t> toUInt64(std::string_view text);
NumberReading<std::optional<std::uint64_t>> readUInt64(std::string_view text);

// An integer attribute (ObjectId, Order, ...): leading white
// space, one optional sign, then "0x" or "0X" and hexadecimal digits, or
// decimal digits; reading stops at the first byte that is not a digit, and
// no digits read as 0. Without a minus sign the value saturates at
// 4294967295. With a minus sign the number is read as a signed 32-bit value
// clamped to -2147483648 and stored in two's complement, so "-5" gives
// 0xFFFFFFFB and "-99999999999" gives 0x80000000. An empty or blank text
// reads as 0 and counts as whole. The reading tells whether the sign was a
// minus.
NumberReading<std::uint32_t> readUnsignedInteger(std::string_view text);

// Implementation of forEachField.

namespace text_fields {

// Where the field that starts at `start` ends: at a comma outside quotes,
// a CR or LF, or the end of `text`. Sets `quoted` when the field holds a
// double quote that groups.
std::size_t fieldEnd(std::string_view text, std::size_t start, QuoteGrouping quoting, bool& quoted);

// The field text[start, end) with its grouping quotes dropped, in `scratch`.
std::string_view unquoted(std::string_view field, std::string& scratch);

bool endsText(char c);

}  // namespace text_fields

template <typename UseField>
std::size_t forEachField(std::string_view text, EmptyFields emptyFields, QuoteGrouping quoting,
                         std::string& scratch, UseField useField)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        bool quoted = false;
        const std::size_t end = text_fields::fieldEnd(text, start, quoting, quoted);
        std::string_view field = text.substr(start, end - start);
        if (quoted) field = text_fields::unquoted(field, scratch);
        field = trim(field);
        if (emptyFields == EmptyFields::Keep || !field.empty()) {
            useField(field);
            ++count;
        }
        if (end == text.size() || text_fields::endsText(text[end])) return count;
        start = end + 1;  // past the comma
    }
}

