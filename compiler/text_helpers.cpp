#include "compiler/text_helpers.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool isTrimmed(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// White space as the C library's conversions skip it.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexadecimalDigitValue(char c)
{
    if (isDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

namespace text_fields {

bool endsText(char c)
{
    return c == '\r' || c == '\n';
}

std::size_t fieldEnd(std::string_view text, std::size_t start, QuoteGrouping quoting, bool& quoted)
{
    bool inQuotes = false;
    std::size_t k = start;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (endsText(c)) break;
        if (quoting == QuoteGrouping::On && c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == ',' && !inQuotes) {
            break;
        }
    }
    return k;
}

std::string_view unquoted(std::string_view field, std::string& scratch)
{
    scratch.clear();
    for (char c : field) {
        if (c != '"') scratch.push_back(c);
    }
    return scratch;
}

}  // namespace text_fields

// The digits as an integer of at most 24 bits divided by a power of ten
// that a float holds exactly: one correctly rounded division.
std::optional<float> plainDecimal(std::string_view text)
{
    static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::uint32_t kLargestExact = 1u << 24;
    std::size_t k = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++k;
    std::uint32_t digits = 0;
    std::size_t integerDigits = 0;
    for (; k < text.size() && isDecimalDigit(text[k]); ++k, ++integerDigits) {
        digits = digits * 10 + static_cast<std::uint32_t>(text[k] - '0');
        if (digits > kLargestExact) return std::nullopt;
    }
    if (integerDigits == 0) return std::nullopt;
    std::size_t fractionDigits = 0;
    if (k < text.size() && text[k] == '.') {
        for (++k; k < text.size() && isDecimalDigit(text[k]); ++k, ++fractionDigits) {
            digits = digits * 10 + static_cast<std::uint32_t>(text[k] - '0');
            if (digits > kLargestExact || fractionDigits == 10) return std::nullopt;
        }
        if (fractionDigits == 0) return std::nullopt;
    }
    if (k != text.size()) return std::nullopt;
    const float magnitude = static_cast<float>(digits) / kPowersOfTen[fractionDigits];
    return negative ? -magnitude : magnitude;
}

namespace {

// What strtof or strtod made of a text.
template <typename Value>
struct Conversion {
    Value value{};
    bool read = false;        // a number was read
    bool whole = false;       // only white space follows it
    bool outOfRange = false;  // errno said ERANGE
    std::size_t consumed = 0;  // the bytes the conversion read
};

// Calls `convert` (strtof or strtod) on a terminated copy of `text`; short
// texts are copied on the stack.
template <typename Convert>
auto convertTerminated(std::string_view text, Convert convert)
{
    char shortText[64];
    std::string longText;
    const char* terminated = shortText;
    if (text.size() < sizeof shortText) {
        std::memcpy(shortText, text.data(), text.size());
        shortText[text.size()] = '\0';
    } else {
        longText = text;
        terminated = longText.c_str();
    }
    char* end = nullptr;
    errno = 0;
    Conversion<decltype(convert(terminated, &end))> conversion;
    conversion.value = convert(terminated, &end);
    conversion.outOfRange = errno == ERANGE;
    conversion.read = end != terminated;
    conversion.consumed = static_cast<std::size_t>(end - terminated);
    const char* rest = conversion.read ? end : terminated;
    while (*rest != '\0' && isCSpace(*rest)) ++rest;
    conversion.whole = rest == terminated + text.size();
    return conversion;
}

// A NaN's text as the C conversions read it: its sign, and the number in
// its parentheses ("nan(123)", "nan(0x7b)"; decimal, 0x hexadecimal or 0
// octal, saturated at 64 bits), or 0 when there are none or they hold no
// such number. C runtimes differ here (some read the payload in
// hexadecimal, some leave the quiet bit clear), so the bits of a NaN are
// made from its text and a document compiles to the same bytes everywhere.
// `consumed` is the part of the text the conversion read.
struct NaNText {
    bool negative = false;
    std::uint64_t payload = 0;
};

NaNText nanTextOf(std::string_view consumed)
{
    NaNText nan;
    std::size_t k = 0;
    while (k < consumed.size() && isCSpace(consumed[k])) ++k;
    nan.negative = k < consumed.size() && consumed[k] == '-';
    const std::size_t open = consumed.find('(');
    if (open != std::string_view::npos && consumed.ends_with(')')) {
        const std::string sequence(consumed.substr(open + 1, consumed.size() - open - 2));
        char* end = nullptr;
        errno = 0;
        const unsigned long long number = std::strtoull(sequence.c_str(), &end, 0);
        if (end == sequence.c_str() + sequence.size()) {
            nan.payload = errno == ERANGE ? std::numeric_limits<std::uint64_t>::max() : number;
        }
    }
    return nan;
}

constexpr std::uint32_t kQuietFloatNaN = 0x7FC00000;
constexpr std::uint32_t kFloatSignBit = 0x80000000;

// The NaN strtof makes of the text: the quiet NaN of its sign whose payload
// is the low 22 bits of the text's number.
float floatNaNOf(std::string_view consumed)
{
    const NaNText nan = nanTextOf(consumed);
    constexpr std::uint32_t kPayloadBits = 0x003FFFFF;
    const std::uint32_t payload = static_cast<std::uint32_t>(nan.payload) & kPayloadBits;
    return std::bit_cast<float>((nan.negative ? kFloatSignBit : 0u) | kQuietFloatNaN | payload);
}

// The NaN strtod makes of the text, narrowed to float: the double's payload
// is the low 51 bits of the text's number, and narrowing keeps its top 22
// bits, so nan(123) loses its payload and nan(0x4000000000000) gives the
// float payload 0x200000.
float narrowedDoubleNaNOf(std::string_view consumed)
{
    const NaNText nan = nanTextOf(consumed);
    constexpr std::uint64_t kDoublePayloadBits = (std::uint64_t{1} << 51) - 1;
    constexpr int kBitsDropped = 51 - 22;
    const auto payload = static_cast<std::uint32_t>((nan.payload & kDoublePayloadBits) >> kBitsDropped);
    return std::bit_cast<float>((nan.negative ? kFloatSignBit : 0u) | kQuietFloatNaN | payload);
}

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isCSpace);
}

// The reading of a text without a number: blank, which is no slip, or not.
NumberReading<float> noNumber(std::string_view text)
{
    return {0, isBlank(text) ? NumberFit::Whole : NumberFit::TextLeftOver};
}

}  // namespace

NumberReading<float> readFloat(std::string_view text)
{
    if (const std::optional<float> value = plainDecimal(text)) return {*value, NumberFit::Whole};
    const auto number = convertTerminated(text, [](const char* t, char** e) { return std::strtof(t, e); });
    if (!number.read) return noNumber(text);
    if (number.outOfRange && std::isinf(number.value)) return {0, NumberFit::OutOfRange};
    const float value = std::isnan(number.value) ? floatNaNOf(text.substr(0, number.consumed)) : number.value;
    return {value, number.whole ? NumberFit::Whole : NumberFit::TextLeftOver};
}

NumberReading<float> readDoubleAsFloat(std::string_view text)
{
    if (const std::optional<float> value = plainDecimal(text)) return {*value, NumberFit::Whole};
    const auto number = convertTerminated(text, [](const char* t, char** e) { return std::strtod(t, e); });
    if (!number.read) return noNumber(text);
    const NumberFit fit = number.whole ? NumberFit::Whole : NumberFit::TextLeftOver;
    if (std::isnan(number.value)) return {narrowedDoubleNaNOf(text.substr(0, number.consumed)), fit};
    const auto narrowed = static_cast<float>(number.value);
    if (std::isinf(narrowed) && (!std::isinf(number.value) || number.outOfRange)) {
        return {narrowed, NumberFit::OutOfRange};
    }
    return {narrowed, fit};
}

NumberReading<std::optional<std::uint64_t>> readUInt64(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size() && isCSpace(text[k])) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    if (k == text.size() || !isDecimalDigit(text[k])) return {std::nullopt, NumberFit::TextLeftOver, negative};

    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    constexpr std::size_t kDigitsThatFit = 19;  // every number of 19 digits fits in 64 bits
    std::uint64_t value = 0;
    for (const std::size_t first = k; k < text.size() && isDecimalDigit(text[k]); ++k) {
        const auto digit = static_cast<std::uint64_t>(text[k] - '0');
        if (k - first >= kDigitsThatFit && value > (kMax - digit) / 10) {
            return {std::nullopt, NumberFit::OutOfRange, negative};
        }
        value = value * 10 + digit;
    }
    const bool whole = isBlank(text.substr(k));
    return {negative ? 0 - value : value, whole ? NumberFit::Whole : NumberFit::TextLeftOver, negative};
}

std::optional<std::uint64_t> toUInt64(std::string_view text)
{
    return readUInt64(text).value;
}

NumberReading<std::uint32_t> readUnsignedInteger(std::string_view text)
{
    // The usual text, a few decimal digits and nothing else, read at once.
    constexpr std::size_t kDigitsThatFit = 9;
    if (!text.empty() && text.size() <= kDigitsThatFit) {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        for (; digits < text.size() && isDecimalDigit(text[digits]); ++digits) {
            value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
        }
        if (digits == text.size()) return {value, NumberFit::Whole};
    }

    std::size_t k = 0;
    while (k < text.size() && isTrimmed(text[k])) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';

    // The magnitude, saturated just above the 32-bit range.
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    const bool hexadecimal = text.size() - k >= 2 && text[k] == '0' && (text[k + 1] == 'x' || text[k + 1] == 'X');
    const std::size_t digitsStart = hexadecimal ? k + 2 : k;
    if (hexadecimal) {
        for (k += 2; k < text.size() && hexadecimalDigitValue(text[k]) >= 0; ++k) {
            const auto digit = static_cast<std::uint64_t>(hexadecimalDigitValue(text[k]));
            magnitude = std::min(kSaturated, magnitude * 16 + digit);
        }
    } else {
        for (; k < text.size() && isDecimalDigit(text[k]); ++k) {
            magnitude = std::min(kSaturated, magnitude * 10 + static_cast<std::uint64_t>(text[k] - '0'));
        }
    }

    const bool whole =
        (k > digitsStart && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(k), text.end(), isTrimmed)) ||
        std::all_of(text.begin(), text.end(), isTrimmed);
    const NumberFit fit = whole ? NumberFit::Whole : NumberFit::TextLeftOver;
    constexpr std::uint64_t kLargestNegative = std::uint64_t{1} << 31;  // -2147483648
    const std::uint64_t largest = negative ? kLargestNegative : 0xFFFFFFFF;
    if (magnitude > largest) {
        const auto saturated = static_cast<std::uint32_t>(negative ? 0 - kLargestNegative : largest);
        return {saturated, fit == NumberFit::Whole ? NumberFit::OutOfRange : fit, negative};
    }
    return {static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude), fit, negative};
}
