#include "compiler/accessor_reading.h"

#include "compiler/text_helpers.h"
#include "compiler/text_position.h"
#include "compiler/value_syntax.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using pugi::xml_attribute;
using pugi::xml_node;

namespace {

// Where an accessor element holds more than one text, or anything else.
void checkAccessorContent(const ModelReading& reading, xml_node element)
{
    for (xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        warnUnknownAttribute(reading, element, attribute, noCandidates);
    }
    bool textSeen = *element.value() != '\0';  // the element holds its first text
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            warnUnknownElement(reading, element, child, noCandidates);
        } else if (isText(child)) {
            if (textSeen) warnText(reading, element, child.value());
            textSeen = true;
        }
    }
}

// Where the text an accessor element is read from lies: in the element
// itself, or in its first text or CDATA child.
struct AccessorTextPlace {
    const char* start = nullptr;
    bool cdata = false;  // all its line breaks are typed as such
};

AccessorTextPlace accessorTextPlace(xml_node element)
{
    if (*element.value() != '\0') return {element.value(), false};
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (isText(child)) return {child.value(), child.type() == pugi::node_cdata};
    }
    return {};
}

// An accessor text that begins or ends with a line break (blanks and tabs
// aside): an editor or a formatter put it there (Kelpdump writes line
// breaks in names as character references), and the name now holds it.
bool isBlankOrLineBreak(char c)
{
    // The ends of a name are mostly letters and digits, above the blank:
    // one comparison tells them.
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\n');
}

bool beginsWithLineBreak(std::string_view text)
{
    if (!isBlankOrLineBreak(text.front())) return false;
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '\n';
}

bool endsWithLineBreak(std::string_view text)
{
    if (!isBlankOrLineBreak(text.back())) return false;
    const std::size_t last = text.find_last_not_of(" \t");
    return last != std::string_view::npos && text[last] == '\n';
}

// Of a text that begins or ends with a blank or a line break.
[[gnu::noinline]] void checkLineBreaks(const ModelReading& reading, xml_node element, std::string_view text)
{
    if (!beginsWithLineBreak(text) && !endsWithLineBreak(text)) return;
    // In a CDATA section every line break is typed as such; in a text, only
    // the original tells a typed one from a character reference.
    const AccessorTextPlace place = accessorTextPlace(element);
    const std::size_t start = offsetOf(reading, place.start);
    const std::string what = tag(element.name()) + " text ";
    const std::string why = " with a line break, which is part of the accessor name";
    if (beginsWithLineBreak(text) &&
        (place.cdata || beginsWithTypedLineBreak(*reading.landmarks, start, place.start))) {
        warn(reading, offsetOf(reading, element), [&] { return what + "begins" + why; });
    }
    if (endsWithLineBreak(text) && (place.cdata || endsWithTypedLineBreak(*reading.landmarks, start, place.start))) {
        warn(reading, offsetOf(reading, element), [&] { return what + "ends" + why; });
    }
}

// Whether the four bytes at `bytes` are all decimal digits, told at once:
// a digit is a byte whose high half is 3 and stays 3 when 6 is added. (A
// byte from 0xFA on carries into the next one, but fails itself.)
bool fourDigits(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return ((word & 0xF0F0F0F0u) | (((word + 0x06060606u) & 0xF0F0F0F0u) >> 4)) == 0x33333333u;
}

// Digits with an optional minus sign, too few to leave 32 bits: what
// Kelpdump writes for an accessor number, told without reading the number.
bool isShortDecimal(std::string_view text)
{
    if (text.starts_with('-')) text.remove_prefix(1);
    constexpr std::size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits) return false;
    // Most accessor numbers have four to eight digits: two words that may
    // overlap hold them all.
    if (text.size() >= 4 && text.size() <= 8) {
        return fourDigits(text.data()) && fourDigits(text.data() + text.size() - 4);
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// In FIFA06 an accessor is a number, stored as its low 32 bits; NULL stands
// for none, as Kelpdump writes it. Of a text that is neither a short
// decimal nor NULL.
[[gnu::noinline]] void checkAccessorNumber(const ModelReading& reading, xml_node element, std::string_view text)
{
    const NumberReading<std::optional<std::uint64_t>> number = readUInt64(text);
    if (number.fit == NumberFit::Whole && fitsAccessorNumber(*number.value, number.negative)) return;
    const std::string value =
        number.value ? std::to_string(static_cast<std::int32_t>(accessorNumber(text))) : std::string("no accessor");
    const std::string_view why = number.fit == NumberFit::Whole        ? " does not fit 32 bits"
                                 : number.fit == NumberFit::OutOfRange ? " does not fit 64 bits"
                                                                       : " is not a number";
    warn(reading, offsetOf(reading, element),
         [&] { return tag(element.name()) + " " + quoted(text) + std::string(why) + "; read as " + value; });
}

// The text of an accessor element that does not hold just a text of its
// own, or of an absent one (none), with what is told about its content.
[[gnu::noinline]] std::string_view unusualAccessorText(const ModelReading& reading, xml_node element)
{
    if (!element) return {};
    checkAccessorContent(reading, element);
    return element.child_value();
}

}  // namespace

AccessorText accessorText(const ModelReading& reading, xml_node element)
{
    // The usual content is a text that the element holds itself, with no
    // child and no attribute. Anything else is looked at closer, in calls
    // of their own, as are the checks of the text: so the usual way through
    // is short.
    std::string_view text = element.value();  // empty for an absent element
    if (text.empty() || element.first_child() || element.first_attribute()) text = unusualAccessorText(reading, element);
    if (text.empty()) return {};
    if (hasAccessorNameTable(reading.version)) {
        // Most names neither begin nor end with a blank or a line break:
        // their two ends tell so.
        if (isBlankOrLineBreak(text.front()) || isBlankOrLineBreak(text.back())) {
            checkLineBreaks(reading, element, text);
        }
    } else if (!isShortDecimal(text) && text != "NULL") {
        checkAccessorNumber(reading, element, text);
    }
    const NumberedText numbered = reading.accessorTexts->numbered(text);
    return {numbered.copy, numbered.number};
}
