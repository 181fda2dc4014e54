#include "compiler/text_landmarks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <optional>
#include <string>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KELP_LANDMARKS_SSE2 1
#endif

namespace {

// The lengths of a reference that the parse decodes, before and after.
struct ReferenceLengths {
    std::uint32_t length = 0;
    std::uint32_t decodedLength = 0;
};

// The reference at the start of `text` (its "&"), as the parse decodes it:
// a number in decimal ("&#65;") or hexadecimal ("&#x41;", small x only),
// whose value wraps at 32 bits, written as UTF-8; or one of the five named
// ones. None when the "&" stays as it stands.
std::optional<ReferenceLengths> decodedReference(std::string_view text)
{
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (at(1) == '#') {
        const bool hexadecimal = at(2) == 'x';
        std::size_t k = hexadecimal ? 3 : 2;
        if (at(k) == ';') return std::nullopt;
        std::uint32_t value = 0;
        for (;; ++k) {
            const char c = at(k);
            if (c == ';') break;
            const auto digit = static_cast<unsigned>(c - '0');
            const auto letter = static_cast<unsigned>((c | ' ') - 'a');
            if (digit <= 9) {
                value = value * (hexadecimal ? 16 : 10) + digit;
            } else if (hexadecimal && letter <= 5) {
                value = value * 16 + letter + 10;
            } else {
                return std::nullopt;
            }
        }
        const std::uint32_t decoded = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
        return ReferenceLengths{static_cast<std::uint32_t>(k + 1), decoded};
    }
    static constexpr std::array<std::string_view, 5> kNamed = {"&amp;", "&apos;", "&gt;", "&lt;", "&quot;"};
    for (const std::string_view named : kNamed) {
        if (text.starts_with(named)) return ReferenceLengths{static_cast<std::uint32_t>(named.size()), 1};
    }
    return std::nullopt;
}

std::uint32_t kept(std::size_t offset)
{
    return static_cast<std::uint32_t>(std::min<std::size_t>(offset, UINT32_MAX));
}

// A line ends with LF, CR LF or a lone CR, as XML reads line ends; the LF
// of a CR LF is noted when it is met, after its CR.
void noteLineBreak(TextLandmarks& landmarks, char c, std::size_t offset, bool afterCr)
{
    if (c == '\n' && afterCr) {
        landmarks.uncounted.push_back(kept(offset));
        landmarks.lineStarts.back() = kept(offset + 1);
    } else {
        landmarks.lineStarts.push_back(kept(offset + 1));
    }
}

void noteReference(TextLandmarks& landmarks, std::string_view text, std::size_t offset)
{
    if (const std::optional<ReferenceLengths> reference = decodedReference(text)) {
        landmarks.references.push_back({kept(offset), reference->length, reference->decodedLength});
    }
}

// One byte of a UTF-8 text that is a line break, an "&" or not ASCII.
void noteUtf8Byte(TextLandmarks& landmarks, std::string_view text, std::size_t k)
{
    const char c = text[k];
    if (c == '\r' || c == '\n') {
        noteLineBreak(landmarks, c, k, k > 0 && text[k - 1] == '\r');
    } else if (c == '&') {
        noteReference(landmarks, text.substr(k), k);
    } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && k > 0) {
        landmarks.uncounted.push_back(kept(k));  // the first byte of a text counts as a character, whatever it is
    }
}

bool isNoted(char c)
{
    return c == '\r' || c == '\n' || c == '&' || (static_cast<unsigned char>(c) & 0x80) != 0;
}

TextLandmarks utf8Landmarks(std::string_view text)
{
    TextLandmarks landmarks;
    if (text.starts_with("\xEF\xBB\xBF")) landmarks.uncounted.push_back(0);  // its other bytes continue it
    std::size_t k = 0;
#ifdef KELP_LANDMARKS_SSE2
    // Most bytes are none of those noted: 64 at a time are told apart so,
    // those below 0x0E (tab, LF, CR and other controls) and from 0x80 on
    // (negative as signed bytes) in one comparison, "&" in another. An LF
    // that ends a line alone, the usual case, is noted here.
    const char* const data = text.data();
    const __m128i belowShiftOut = _mm_set1_epi8(0x0E);
    const __m128i ampersand = _mm_set1_epi8('&');
    auto notedBits = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi8(belowShiftOut, bytes), _mm_cmpeq_epi8(bytes, ampersand)))));
    };
    // The first bytes go one by one, so that every LF met in a block has a
    // byte before it.
    for (; k < std::min<std::size_t>(text.size(), 64); ++k) {
        if (isNoted(text[k])) noteUtf8Byte(landmarks, text, k);
    }
    const std::size_t blocksEnd = std::min<std::size_t>(text.size(), UINT32_MAX - 64);  // offsets that fit
    for (; k + 64 <= blocksEnd; k += 64) {
        std::uint64_t bits = notedBits(k) | notedBits(k + 16) << 16 | notedBits(k + 32) << 32 | notedBits(k + 48) << 48;
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t at = k + static_cast<std::size_t>(std::countr_zero(bits));
            if (data[at] == '\n' && data[at - 1] != '\r') {
                landmarks.lineStarts.push_back(static_cast<std::uint32_t>(at + 1));
            } else {
                noteUtf8Byte(landmarks, text, at);
            }
        }
    }
#endif
    for (; k < text.size(); ++k) {
        if (isNoted(text[k])) noteUtf8Byte(landmarks, text, k);
    }
    return landmarks;
}

// Reads one character of `text` from `k` on in `encoding` (not UTF-8);
// returns its code point and moves `k` past it.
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
    default: return byte(k++);  // Latin-1
    }
}

// The bytes the character `c` becomes in the UTF-8 text that is parsed.
// pugixml drops a UTF-16 surrogate that is not part of a pair (nextCharacter
// returns such a unit as it stands, and a pair as the character above
// U+FFFF): it takes no byte. A UTF-32 code point in the surrogate range is
// written as three bytes, like any other below U+10000.
std::size_t utf8Length(std::uint32_t c, pugi::xml_encoding encoding)
{
    const bool utf16 = encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be;
    if (utf16 && c >= 0xD800 && c < 0xE000) return 0;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool isReferenceCharacter(std::uint32_t c)
{
    return (c >= '0' && c <= '9') || ((c | ' ') >= 'a' && (c | ' ') <= 'z') || c == '#' || c == ';';
}

// The landmarks of a text in another encoding than UTF-8, at the offsets
// of its UTF-8 form, character by character.
TextLandmarks convertedLandmarks(std::string_view text, pugi::xml_encoding encoding)
{
    TextLandmarks landmarks;
    std::size_t converted = 0;  // bytes of UTF-8 before the character at k
    std::uint32_t previous = 0;
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t start = k;
        const std::uint32_t c = nextCharacter(text, k, encoding);
        const std::size_t length = utf8Length(c, encoding);
        if (length == 0) landmarks.dropped.push_back(kept(converted));
        const std::size_t counted = start == 0 && c == 0xFEFF ? 0 : 1;  // a byte-order mark takes no column
        for (std::size_t byte = counted; byte < length; ++byte) landmarks.uncounted.push_back(kept(converted + byte));
        if (c == '\r' || c == '\n') noteLineBreak(landmarks, static_cast<char>(c), converted, previous == '\r');
        if (c == '&') {
            // A reference is made of letters, digits, "#" and ";": so much of
            // what follows is read, up to the first ";".
            std::string reference = "&";
            for (std::size_t at = k; at < text.size() && reference.back() != ';';) {
                const std::uint32_t next = nextCharacter(text, at, encoding);
                if (!isReferenceCharacter(next)) break;
                reference += static_cast<char>(next);
            }
            noteReference(landmarks, reference, converted);
        }
        converted += length;
        previous = c;
    }
    return landmarks;
}

}  // namespace

TextLandmarks landmarksOf(std::string_view text, pugi::xml_encoding encoding)
{
    return encoding == pugi::encoding_utf8 ? utf8Landmarks(text) : convertedLandmarks(text, encoding);
}
