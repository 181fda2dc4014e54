#include "decompiler/xml_escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::array<std::string_view, 256> escapeTable(bool blanks)
{
    std::array<std::string_view, 256> table{};
    table['&'] = "&amp;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    table['"'] = "&quot;";
    table['\t'] = "&#9;";
    table['\n'] = "&#10;";
    table['\r'] = "&#13;";
    if (blanks) table[' '] = "&#32;";
    return table;
}

constexpr std::array<std::string_view, 256> kEscapes = escapeTable(false);
constexpr std::array<std::string_view, 256> kEscapesWithBlanks = escapeTable(true);

// Whether one of the eight bytes of `word` is below 0x20, 0x80 or above, or
// one of the four that markup uses. A byte of zero is found by subtracting
// one from every byte: only a zero (or a byte below it, which is one of
// these already) borrows into its top bit. The four come in two pairs that
// differ in one bit each (" 0x22 and & 0x26, < 0x3C and > 0x3E): with that
// bit set, each pair is one byte to find.
bool hasSpecialByte(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kTops = 0x8080808080808080u;
    const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v; };
    const std::uint64_t below = (word - kOnes * 0x20) & ~word;
    const std::uint64_t quoteOrAmpersand = hasZero((word | kOnes * 0x04) ^ (kOnes * 0x26));
    const std::uint64_t angleBracket = hasZero((word | kOnes * 0x02) ^ (kOnes * 0x3E));
    return ((word | below | quoteOrAmpersand | angleBracket) & kTops) != 0;
}

std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

#ifdef __SSE2__
// The same for sixteen bytes at once. Compared as signed bytes, those of
// 0x80 and above are negative, so one comparison finds them and those
// below 0x20.
bool hasSpecialByteIn16(const char* bytes)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i special = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x04)), _mm_set1_epi8(0x26)));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x02)), _mm_set1_epi8(0x3E)));
    return _mm_movemask_epi8(special) != 0;
}
#endif

// Byte by byte, each byte that `escapes` names replaced, the runs between
// them put out whole.
void putEachByteEscaped(TextSink& out, std::string_view text, const std::array<std::string_view, 256>& escapes)
{
    std::size_t runStart = 0;
    bool printableAscii = true;  // only bytes 0x20 to 0x7F, which need no further look
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        printableAscii &= static_cast<unsigned char>(byte - 0x20) < 0x60;
        const std::string_view escape = escapes[byte];
        if (escape.empty()) continue;
        out.put(text.substr(runStart, i - runStart));
        out.put(escape);
        runStart = i + 1;
    }
    out.put(text.substr(runStart));
    if (!printableAscii && !isXmlText(text)) out.countTextNotXml();
}

bool isOnlyWhiteSpace(std::string_view text)
{
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// The characters that a lead byte of a UTF-8 sequence starts, by its
// length; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isXmlCharacter(std::uint32_t code)
{
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

}  // namespace

bool isXmlText(std::string_view text)
{
    constexpr std::uint32_t kLeastCode[] = {0, 0, 0x80, 0x800, 0x10000};  // by length: shorter forms are overlong
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return false;
        std::uint32_t code = lead & kLeadBits[length];
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < kLeastCode[length] || !isXmlCharacter(code)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Looked at eight or sixteen bytes at a time, the last ones overlapping the
// ones before; a text shorter than eight bytes is padded with blanks.
bool isPlainText(std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        std::uint64_t word = 0x2020202020202020u;
        if (size != 0) std::memcpy(&word, bytes, size);
        return !hasSpecialByte(word);
    }
#ifdef __SSE2__
    if (size >= 16) {
        for (std::size_t k = 0; k + 16 < size; k += 16) {
            if (hasSpecialByteIn16(bytes + k)) return false;
        }
        return !hasSpecialByteIn16(bytes + size - 16);
    }
#endif
    for (std::size_t k = 0; k + 8 < size; k += 8) {
        if (hasSpecialByte(wordAt(bytes + k))) return false;
    }
    return !hasSpecialByte(wordAt(bytes + size - 8));
}

namespace xml_escaping {

void putTextNotPlain(TextSink& out, std::string_view text)
{
    putEachByteEscaped(out, text, kEscapes);
}

void putAccessorNameNotPlain(TextSink& out, std::string_view name)
{
    putEachByteEscaped(out, name, isOnlyWhiteSpace(name) ? kEscapesWithBlanks : kEscapes);
}

}  // namespace xml_escaping
