#include "value_syntax.h"

#include "records.h"
#include "text_helpers.h"

#include <charconv>

std::optional<std::array<float, 3>> toPoint(std::string_view text)
{
    std::array<float, 3> point{};
    std::string scratch;
    const std::size_t count = forEachField(text, EmptyFields::Keep, QuoteGrouping::On, scratch,
                                           [&, k = std::size_t{0}](std::string_view field) mutable {
                                               if (k < point.size()) point[k] = toFloat(field);
                                               ++k;
                                           });
    if (count != point.size()) return std::nullopt;
    return point;
}

bool isNullNameFormat(std::string_view nameFormat)
{
    return nameFormat.size() == 6 && toLower(nameFormat) == "(null)";
}

std::uint32_t accessorNumber(std::string_view accessorText)
{
    const std::optional<std::uint64_t> number = toUInt64(accessorText);
    return number ? static_cast<std::uint32_t>(*number) : kNoAccessor;
}

std::string storedVarType(std::string_view varType)
{
    constexpr std::string_view kList = "list";
    if (!varType.starts_with(kList)) return std::string(varType);

    std::string stored(kList);
    const std::size_t open = varType.find('{');
    if (open == std::string_view::npos) return stored;
    std::string_view inner = varType.substr(open + 1);
    inner = inner.substr(0, inner.find('}'));

    std::string scratch;
    forEachField(inner, EmptyFields::Drop, QuoteGrouping::Off, scratch, [&](std::string_view field) {
        const std::optional<std::uint64_t> number = toUInt64(field);
        if (!number) return;
        char digits[16];
        const auto item = static_cast<std::int32_t>(static_cast<std::uint32_t>(*number));
        const std::to_chars_result printed = std::to_chars(digits, digits + sizeof digits, item);
        stored.push_back('\n');
        stored.append(digits, printed.ptr);
    });
    return stored;
}
