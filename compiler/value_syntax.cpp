#include "compiler/value_syntax.h"

#include "compiler/text_helpers.h"
#include "scene/records.h"

#include <charconv>
#include <cstdint>

namespace {

// The usual form of a point, "x,y,z" with three plain decimals, read
// without splitting it into fields; no value for any other text. Where it
// gives a value, splitting gives the same.
std::optional<std::array<float, 3>> plainPoint(std::string_view text)
{
    std::array<float, 3> point{};
    std::size_t start = 0;
    for (std::size_t k = 0; k < point.size(); ++k) {
        const bool last = k + 1 == point.size();
        const std::size_t end = last ? text.size() : text.find(',', start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::optional<float> value = plainDecimal(text.substr(start, end - start));
        if (!value) return std::nullopt;
        point[k] = *value;
        start = end + 1;
    }
    return point;
}

// True when anything but white space follows the first line break of
// `text`: the splitting stops there and leaves it out.
bool hasTextAfterLineBreak(std::string_view text)
{
    const std::size_t lineBreak = text.find_first_of("\r\n");
    return lineBreak != std::string_view::npos && !trim(text.substr(lineBreak)).empty();
}

}  // namespace

PointReading readPoint(std::string_view text)
{
    if (const std::optional<std::array<float, 3>> point = plainPoint(text)) return {*point, 3, NumberFit::Whole};
    PointReading reading;
    std::array<float, 3> point{};
    std::string scratch;
    const auto worsen = [&](NumberFit fit) {
        if (fit != NumberFit::Whole && reading.fit != NumberFit::OutOfRange) reading.fit = fit;
    };
    reading.fieldCount = forEachField(text, EmptyFields::Keep, QuoteGrouping::On, scratch,
                                      [&, k = std::size_t{0}](std::string_view field) mutable {
                                          if (k < point.size()) {
                                              const NumberReading<float> number = readFloat(field);
                                              point[k] = number.value;
                                              // An empty field reads as 0 without a number.
                                              worsen(field.empty() ? NumberFit::TextLeftOver : number.fit);
                                          }
                                          ++k;
                                      });
    if (hasTextAfterLineBreak(text)) worsen(NumberFit::TextLeftOver);
    if (reading.fieldCount == point.size()) reading.point = point;
    return reading;
}

bool isNullNameFormat(std::string_view nameFormat)
{
    return nameFormat.size() == 6 && toLower(nameFormat) == "(null)";
}

std::uint32_t accessorNumber(std::string_view accessorText)
{
    // The usual text, up to nine decimal digits and nothing else, read at
    // once: toUInt64 reads such a text as the same number.
    if (!accessorText.empty() && accessorText.size() <= 9) {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        for (; digits < accessorText.size(); ++digits) {
            const auto digit = static_cast<unsigned char>(accessorText[digits] - '0');
            if (digit > 9) break;
            value = value * 10 + digit;
        }
        if (digits == accessorText.size()) return value;
    }
    const std::optional<std::uint64_t> number = toUInt64(accessorText);
    return number ? static_cast<std::uint32_t>(*number) : kNoAccessor;
}

std::string storedVarType(std::string_view varType)
{
    constexpr std::string_view kList = "list";
    if (!varType.starts_with(kList)) return std::string(varType);
    std::string stored(kList);
    forEachListItem(varType, [&](std::string_view, const NumberReading<std::optional<std::uint64_t>>& item) {
        if (!item.value) return;
        char digits[16];
        const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(*item.value));
        const std::to_chars_result printed = std::to_chars(digits, digits + sizeof digits, number);
        stored.push_back('\n');
        stored.append(digits, printed.ptr);
    });
    return stored;
}

ListLeftOvers listLeftOvers(std::string_view varType)
{
    ListLeftOvers leftOvers;
    constexpr std::string_view kList = "list";
    if (!varType.starts_with(kList)) return leftOvers;
    const std::size_t open = varType.find('{');
    leftOvers.hasOpen = open != std::string_view::npos;
    leftOvers.beforeOpen = trim(varType.substr(kList.size(), leftOvers.hasOpen ? open - kList.size() : varType.npos));
    if (!leftOvers.hasOpen) return leftOvers;
    std::string_view inner = varType.substr(open + 1);
    if (const std::size_t close = inner.find('}'); close != std::string_view::npos) {
        leftOvers.afterClose = trim(inner.substr(close + 1));
        inner = inner.substr(0, close);
    }
    if (const std::size_t lineBreak = inner.find_first_of("\r\n"); lineBreak != std::string_view::npos) {
        leftOvers.afterLineBreak = trim(inner.substr(lineBreak));
    }
    return leftOvers;
}

namespace {

// The magnitude of the number the text says: a minus sign negated the value
// modulo 2^64, and negating it again gives the digits' number back.
std::uint64_t magnitudeOf(std::uint64_t value, bool negative)
{
    return negative ? 0 - value : value;
}

constexpr std::uint64_t kLargestNegativeMagnitude = std::uint64_t{1} << 31;  // of -2147483648

}  // namespace

bool fitsListItem(std::uint64_t value, bool negative)
{
    return magnitudeOf(value, negative) <= (negative ? kLargestNegativeMagnitude : std::uint64_t{INT32_MAX});
}

bool fitsAccessorNumber(std::uint64_t value, bool negative)
{
    return magnitudeOf(value, negative) <= (negative ? kLargestNegativeMagnitude : std::uint64_t{UINT32_MAX});
}
