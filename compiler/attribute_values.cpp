#include "compiler/attribute_values.h"

#include "compiler/text_helpers.h"
#include "compiler/value_syntax.h"
#include "scene/record_description.h"

#include <bit>
#include <cstdio>
#include <optional>
#include <string>

using pugi::xml_attribute;

namespace {

// A number as a warning shows it: signed when its text is negative.
std::string numberText(std::uint32_t value, bool negative)
{
    return negative ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
}

std::string floatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string notANumber(xml_attribute attribute)
{
    return plain(attribute.name()) + " " + quoted(attribute.value()) + " is not a number";
}

// A BoundingRadius as strtod reads it, narrowed to float.
float radiusOf(const ModelReading& reading, xml_attribute radius)
{
    const NumberReading<float> number = readDoubleAsFloat(radius.value());
    if (number.fit == NumberFit::TextLeftOver) {
        warn(reading, offsetOf(reading, radius),
             [&] { return notANumber(radius) + "; read as " + floatText(number.value); });
    } else if (number.fit == NumberFit::OutOfRange) {
        warn(reading, offsetOf(reading, radius), [&] {
            return plain(radius.name()) + " " + quoted(radius.value()) + " is too large for a float; read as " +
                   floatText(number.value);
        });
    }
    return number.value;
}

std::string pointText(const std::array<float, 3>& point)
{
    return floatText(point[0]) + "," + floatText(point[1]) + "," + floatText(point[2]);
}

}  // namespace

namespace {

// A copy of the value, of a document that was converted to UTF-8 for the
// parse; apart from textOf, whose way through for a UTF-8 document (the
// usual one) then saves and restores nothing it does not use.
[[gnu::noinline]] std::string_view copiedText(const ModelReading& reading, xml_attribute attribute)
{
    return reading.copies->kept(attribute.value());
}

}  // namespace

std::string_view textOf(const ModelReading& reading, xml_attribute attribute)
{
    if (reading.copies) return copiedText(reading, attribute);
    return attribute.value();
}

namespace {

// The usual integer, one to nine decimal digits and nothing else, read in
// place up to the zero byte that ends the value (so without measuring it
// first); none for any other text. Where it gives a value,
// readUnsignedInteger gives the same.
std::optional<std::uint32_t> shortDecimal(const char* value)
{
    constexpr std::size_t kDigitsThatFit = 9;
    std::uint32_t number = 0;
    for (std::size_t k = 0; k <= kDigitsThatFit; ++k) {
        const auto digit = static_cast<unsigned char>(value[k] - '0');
        if (digit > 9) {
            if (value[k] == '\0' && k > 0) return number;
            return std::nullopt;
        }
        number = number * 10 + digit;
    }
    return std::nullopt;
}

// An integer attribute that is not a short decimal, told where it does not
// read in full; apart from integerOf, whose way through for a short decimal
// (the usual one) then saves and restores nothing it does not use.
[[gnu::noinline]] std::uint32_t unusualIntegerOf(const ModelReading& reading, xml_attribute attribute,
                                                 const char* value)
{
    const NumberReading<std::uint32_t> number = readUnsignedInteger(value);
    if (number.fit != NumberFit::Whole) {
        const std::string what =
            number.fit == NumberFit::OutOfRange
                ? plain(attribute.name()) + " " + quoted(attribute.value()) + " does not fit 32 bits"
                : notANumber(attribute);
        warn(reading, offsetOf(reading, attribute),
             [&] { return what + "; read as " + numberText(number.value, number.negative); });
    }
    return number.value;
}

}  // namespace

std::uint32_t integerOf(const ModelReading& reading, xml_attribute attribute)
{
    const char* value = attribute.value();
    if (const std::optional<std::uint32_t> number = shortDecimal(value)) return *number;
    return unusualIntegerOf(reading, attribute, value);
}

void readBounds(const ModelReading& reading, xml_attribute center, xml_attribute radius,
                RecordValues<EntryField>& entry)
{
    std::array<float, 3> centerRead{};
    bool centerSplits = false;
    if (center) {
        const PointReading point = readPoint(center.value());
        centerSplits = point.fieldCount == 3;
        if (centerSplits) centerRead = point.point;
        const auto what = [&] { return plain(center.name()) + " " + quoted(center.value()); };
        if (!centerSplits || point.fit == NumberFit::TextLeftOver) {
            warn(reading, offsetOf(reading, center),
                 [&] { return what() + " is not three numbers; read as " + pointText(centerRead); });
        } else if (point.fit == NumberFit::OutOfRange) {
            warn(reading, offsetOf(reading, center), [&] {
                return what() + " has a number too large for a float; read as " + pointText(centerRead);
            });
        }
    }
    for (std::size_t part = 0; part < centerRead.size(); ++part) {
        entry.word(pointPart(EntryField::BoundingCenterX, part)) = std::bit_cast<std::uint32_t>(centerRead[part]);
    }
    entry.word(EntryField::BoundingRadius) = std::bit_cast<std::uint32_t>(radius ? radiusOf(reading, radius) : 0.0f);
    entry.word(EntryField::HasBounds) = centerSplits || radius ? 1 : 0;
}

void checkTargetTag(const ModelReading& reading, xml_attribute targetTag)
{
    constexpr std::size_t kTagBytes = 4;
    if (std::string_view(targetTag.value()).size() > kTagBytes) {
        warn(reading, offsetOf(reading, targetTag), [&] {
            return plain(targetTag.name()) + " " + quoted(targetTag.value()) + " is longer than four bytes; only " +
                   quoted(std::string_view(targetTag.value()).substr(0, kTagBytes)) + " is stored";
        });
    }
}

void checkListItems(const ModelReading& reading, xml_attribute varType)
{
    const ListLeftOvers leftOvers = listLeftOvers(varType.value());
    const auto warnLeftOver = [&](std::string_view text, std::string_view where) {
        if (text.empty()) return;
        warn(reading, offsetOf(reading, varType),
             [&] { return plain(varType.name()) + " text " + quoted(text) + " " + std::string(where); });
    };
    warnLeftOver(leftOvers.beforeOpen,
                 leftOvers.hasOpen ? "before the list's \"{\" is left out" : "is left out: the list has no \"{\"");
    forEachListItem(varType.value(), [&](std::string_view item,
                                         const NumberReading<std::optional<std::uint64_t>>& number) {
        const auto what = [&] { return plain(varType.name()) + " list item " + quoted(item); };
        if (!number.value) {
            const std::string_view why = number.fit == NumberFit::OutOfRange ? " does not fit 64 bits" : " is not a number";
            warn(reading, offsetOf(reading, varType), [&] { return what() + std::string(why) + "; it is left out"; });
            return;
        }
        const auto stored = [&] {
            return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(*number.value)));
        };
        if (!fitsListItem(*number.value, number.negative)) {
            warn(reading, offsetOf(reading, varType),
                 [&] { return what() + " does not fit 32 bits; stored as " + stored(); });
        } else if (number.fit != NumberFit::Whole) {
            warn(reading, offsetOf(reading, varType),
                 [&] { return what() + " is not a number; stored as " + stored(); });
        }
    });
    warnLeftOver(leftOvers.afterLineBreak, "after a line break in the list is left out");
    warnLeftOver(leftOvers.afterClose, "after the list's \"}\" is left out");
}
