#include "text_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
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

std::vector<std::string> splitFields(std::string_view text, EmptyFields emptyFields, QuoteGrouping quoting)
{
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    auto endField = [&] {
        const std::string_view trimmed = trim(field);
        if (emptyFields == EmptyFields::Keep || !trimmed.empty()) fields.emplace_back(trimmed);
        field.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n') break;
        if (quoting == QuoteGrouping::On && c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            endField();
        } else {
            field.push_back(c);
        }
    }
    endField();
    return fields;
}

float toFloat(std::string_view text)
{
    const std::string terminated(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(terminated.c_str(), &end);
    if (end == terminated.c_str()) return 0;
    if (errno == ERANGE && std::isinf(value)) return 0;
    return value;
}

std::optional<std::uint64_t> toUInt64(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size() && isCSpace(text[k])) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    if (k == text.size() || !isDecimalDigit(text[k])) return std::nullopt;

    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (; k < text.size() && isDecimalDigit(text[k]); ++k) {
        const auto digit = static_cast<std::uint64_t>(text[k] - '0');
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? 0 - value : value;
}

std::uint32_t toUnsignedInteger(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size() && isTrimmed(text[k])) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';

    // The magnitude, saturated just above the 32-bit range.
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    const bool hexadecimal = text.size() - k >= 2 && text[k] == '0' && (text[k + 1] == 'x' || text[k + 1] == 'X');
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

    if (!negative) return static_cast<std::uint32_t>(std::min<std::uint64_t>(magnitude, 0xFFFFFFFF));
    constexpr std::uint64_t kLargestNegative = std::uint64_t{1} << 31;  // -2147483648
    return static_cast<std::uint32_t>(0 - std::min(magnitude, kLargestNegative));
}
