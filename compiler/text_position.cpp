#include "compiler/text_position.h"

#include <cstdint>

namespace {

// Reads one character of `text` from `k` on in `encoding`; returns its code
// point and moves `k` past it.
std::uint32_t nextCharacter(std::string_view text, std::size_t& k, pugi::xml_encoding encoding)
{
    auto byte = [&](std::size_t at) -> std::uint32_t {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    };
    auto unit16 = [&](std::size_t at) {
        return encoding == pugi::encoding_utf16_be ? (byte(at) << 8 | byte(at + 1)) : (byte(at) | byte(at + 1) << 8);
    };
    switch (encoding) {
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be: {
        const std::uint32_t unit = unit16(k);
        k += 2;
        if (unit >= 0xD800 && unit < 0xDC00) {
            const std::uint32_t low = unit16(k);
            if (low >= 0xDC00 && low < 0xE000) {
                k += 2;
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return unit;
    }
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be: {
        const std::uint32_t c = encoding == pugi::encoding_utf32_be
                                    ? (byte(k) << 24 | byte(k + 1) << 16 | byte(k + 2) << 8 | byte(k + 3))
                                    : (byte(k) | byte(k + 1) << 8 | byte(k + 2) << 16 | byte(k + 3) << 24);
        k += 4;
        return c;
    }
    case pugi::encoding_latin1: return byte(k++);
    default: {
        // UTF-8: a lead byte and its continuation bytes are one character.
        const std::uint32_t lead = byte(k++);
        while (k < text.size() && (byte(k) & 0xC0) == 0x80) ++k;
        return lead;
    }
    }
}

// The bytes the character `c` becomes in the UTF-8 text that is parsed.
// pugixml drops a UTF-16 surrogate that is not part of a pair (nextCharacter
// returns such a unit as it stands, and a pair as the character above
// U+FFFF): it takes no byte. A UTF-32 code point in the surrogate range is
// written as three bytes, like any other below U+10000.
std::size_t utf8Length(std::uint32_t c, pugi::xml_encoding encoding, std::size_t bytesRead)
{
    const bool utf16 = encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be;
    if (!utf16 && encoding != pugi::encoding_utf32_le && encoding != pugi::encoding_utf32_be &&
        encoding != pugi::encoding_latin1) {
        return bytesRead;  // already UTF-8
    }
    if (utf16 && c >= 0xD800 && c < 0xE000) return 0;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace

std::vector<TextPlace> textPlaces(std::string_view original, pugi::xml_encoding encoding,
                                  std::span<const std::size_t> offsets)
{
    auto isBlank = [](std::uint32_t c) { return c == ' ' || c == '\t'; };
    std::vector<TextPlace> places(offsets.size());
    std::size_t next = 0;             // the first offset not yet reached
    std::size_t awaitingCharacter = 0;  // places from here to `next` wait for a character that is not blank
    std::size_t awaitingMarkup = 0;     // places from here to `next` wait for their "<"
    std::size_t awaitingFirst = 0;      // places from here to `next` wait for a character that is not white space
    TextPosition position;
    std::size_t converted = 0;  // bytes of UTF-8 before the character at k
    std::size_t k = 0;
    std::uint32_t previous = 0;
    std::uint32_t lastNotBlank = 0;
    while (k < original.size() && (next < offsets.size() || awaitingMarkup < next)) {
        const std::size_t start = k;
        const std::uint32_t c = nextCharacter(original, k, encoding);
        const std::size_t length = utf8Length(c, encoding, k - start);
        for (; next < offsets.size() && converted + length > offsets[next]; ++next) places[next].position = position;
        if (!isBlank(c)) {
            for (; awaitingCharacter < next; ++awaitingCharacter) places[awaitingCharacter].character = c;
        }
        // A "<" settles these places too, so the walk, which goes on until
        // every place has its "<", goes on until they have their character.
        if (!isBlank(c) && c != '\r' && c != '\n') {
            for (; awaitingFirst < next; ++awaitingFirst) places[awaitingFirst].firstCharacter = position;
        }
        if (c == '<') {
            for (; awaitingMarkup < next; ++awaitingMarkup) places[awaitingMarkup].lastBeforeMarkup = lastNotBlank;
        }
        converted += length;
        const bool byteOrderMark = start == 0 && (c == 0xFEFF || original.starts_with("\xEF\xBB\xBF"));
        // A line ends with LF, CR LF or a lone CR, as XML reads line ends.
        if (c == '\r' || (c == '\n' && previous != '\r')) {
            ++position.line;
            position.column = 1;
        } else if (c != '\n' && !byteOrderMark) {
            ++position.column;
        }
        previous = c;
        if (!isBlank(c)) lastNotBlank = c;
    }
    for (; next < offsets.size(); ++next) places[next].position = position;
    for (; awaitingFirst < offsets.size(); ++awaitingFirst) places[awaitingFirst].firstCharacter = position;
    return places;
}

TextPosition textPosition(std::string_view original, pugi::xml_encoding encoding, std::size_t offset)
{
    return textPlaces(original, encoding, std::span<const std::size_t>(&offset, 1)).front().position;
}

std::string locationText(TextPosition position)
{
    std::string text = ":";
    text += std::to_string(position.line);
    text += ':';
    text += std::to_string(position.column);
    return text;
}
