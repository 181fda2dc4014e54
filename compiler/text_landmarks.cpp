#include "compiler/text_landmarks.h"

#include "common/processor_features.h"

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
#ifdef KELP_WIDE_TARGET
#include <immintrin.h>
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

// The list of line starts while a text is walked, written through a
// pointer, so that the line starts of a block of bytes go in without a
// check each once room for them is made: `next` is where the next one goes,
// `end` the end of the room. The list is longer than what is written until
// `finished` cuts it to that; it grows by `kLineStartsStep` places at least,
// which the list's own growth makes a doubling.
struct LineStartsInWriting {
    decltype(TextLandmarks::lineStarts)* list = nullptr;
    std::uint32_t* next = nullptr;
    std::uint32_t* end = nullptr;
};

constexpr std::size_t kLineStartsStep = 16 * 1024;

LineStartsInWriting lineStartsInWriting(decltype(TextLandmarks::lineStarts)& list)
{
    return {&list, list.data(), list.data() + list.size()};
}

// `starts` with room for at least `count` more.
[[gnu::noinline]] LineStartsInWriting grown(LineStartsInWriting starts, std::size_t count)
{
    const auto written = static_cast<std::size_t>(starts.next - starts.list->data());
    starts.list->resize(written + std::max(count, kLineStartsStep));
    return {starts.list, starts.list->data() + written, starts.list->data() + starts.list->size()};
}

// Inlined, as the walk of bytes one by one that calls it is, so that the
// walk keeps `starts` in registers (the walk of blocks keeps a copy).
[[gnu::always_inline]] inline void makeRoom(LineStartsInWriting& starts, std::size_t count)
{
    if (static_cast<std::size_t>(starts.end - starts.next) < count) starts = grown(starts, count);
}

void finished(const LineStartsInWriting& starts)
{
    starts.list->resize(static_cast<std::size_t>(starts.next - starts.list->data()));
}

// A line ends with LF, CR LF or a lone CR, as XML reads line ends; the LF
// of a CR LF is noted when it is met, after its CR. Takes where the next
// line start goes, with room for it, and returns where the one after goes.
std::uint32_t* noteLineBreak(TextLandmarks& landmarks, std::uint32_t* next, char c, std::size_t offset, bool afterCr)
{
    if (c == '\n' && afterCr) {
        landmarks.uncounted.push_back(kept(offset));
        next[-1] = kept(offset + 1);
        return next;
    }
    *next = kept(offset + 1);
    return next + 1;
}

void noteReference(TextLandmarks& landmarks, std::string_view text, std::size_t offset)
{
    if (const std::optional<ReferenceLengths> reference = decodedReference(text)) {
        landmarks.references.push_back({kept(offset), reference->length, reference->decodedLength});
    }
}

// A UTF-8 text being walked, and what is noted of it.
struct Utf8Walk {
    TextLandmarks& landmarks;
    std::string_view text;
};

// One byte of a UTF-8 text, of which a line break, an "&" and a
// continuation byte are noted; `next` as for noteLineBreak. Out of line:
// the walks call it for the few bytes that need it. A CR looks at the byte
// after it: the line of a CR LF starts after its LF, which notes that line
// start as any LF does, so that an LF never looks back; what the CR notes
// is that this LF takes no column.
[[gnu::noinline]] std::uint32_t* noteUtf8Byte(const Utf8Walk& walk, std::uint32_t* next, std::size_t k)
{
    const std::string_view text = walk.text;
    const char c = text[k];
    if (c == '\n') {
        *next = kept(k + 1);
        return next + 1;
    }
    if (c == '\r') {
        walk.landmarks.holdsCarriageReturn = true;
        if (k + 1 < text.size() && text[k + 1] == '\n') {
            walk.landmarks.uncounted.push_back(kept(k + 1));
            return next;
        }
        *next = kept(k + 1);
        return next + 1;
    }
    if (c == '&') {
        walk.landmarks.holdsAmpersand = true;
        noteReference(walk.landmarks, text.substr(k), k);
    } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && k > 0) {
        walk.landmarks.uncounted.push_back(kept(k));  // the first byte of a text counts as a character, whatever it is
    }
    return next;
}

bool isNoted(char c)
{
    return c == '\r' || c == '\n' || c == '&' || (static_cast<unsigned char>(c) & 0x80) != 0;
}

// Notes the bytes of the text from `k` to `end` one by one.
[[gnu::always_inline]] inline void noteUtf8Bytes(const Utf8Walk& walk, LineStartsInWriting& starts, std::size_t k,
                                                 std::size_t end)
{
    for (; k < end; ++k) {
        if (!isNoted(walk.text[k])) continue;
        makeRoom(starts, 1);
        starts.next = noteUtf8Byte(walk, starts.next, k);
    }
}

#if defined(KELP_LANDMARKS_SSE2) || defined(KELP_WIDE_TARGET)
// As noteUtf8Byte, of the byte before `after`; taking the offset that the
// walk of blocks has at hand, so that it needs no other for a noted byte.
[[gnu::noinline]] std::uint32_t* noteUtf8ByteBefore(const Utf8Walk& walk, std::uint32_t* next, std::size_t after)
{
    return noteUtf8Byte(walk, next, after - 1);
}

// The bytes that may need noting are all below 0x20 (LF, CR, tab and the
// other controls), "&" and all from 0x80 on, told apart by one XOR and one
// saturating subtraction per vector of bytes. XOR with 0x06 keeps the
// bytes below 0x20 below it and those from 0x80 on from 0x80 on, and makes
// "&" (0x26) 0x20; subtracting 0x21 with signed saturation then leaves the
// sign bit set exactly for those (below 0x21, or negative as signed
// bytes), which the mask of sign bits gathers, one bit a byte.
constexpr char kNotedFlip = 0x06;
constexpr char kNotedBelow = 0x21;

// Notes the bytes of the text in blocks of 64 from `k` on, as far as whole
// blocks reach before `blocksEnd`; returns where they end. `notedIn` gives
// the bits of a block's bytes that may need noting. Most bytes need none,
// and they are told apart a block at a time; of the others, an LF, the
// usual case, is noted here (of a CR LF, the CR notes the rest). Room for
// line starts is made for as many blocks as it can hold, one line start a
// byte, and not for each block. Inlined into each form of the walk, which
// is kept out of line, so that what the walk needs stays in registers.
template <std::uint64_t (*notedIn)(const char*)>
[[gnu::always_inline]] inline std::size_t noteUtf8Blocks(const Utf8Walk& walk, LineStartsInWriting& starts,
                                                         std::size_t k, std::size_t blocksEnd)
{
    LineStartsInWriting room = starts;
    const char* const data = walk.text.data();
    while (blocksEnd - k >= 64) {
        makeRoom(room, 64);
        const std::size_t blocks =
            std::min((blocksEnd - k) / 64, static_cast<std::size_t>(room.end - room.next) / 64);
        std::uint32_t* next = room.next;
        for (const std::size_t stop = k + 64 * blocks; k != stop; k += 64) {
            // Offsets one past the noted byte: an LF's is its line start.
            // The other noted bytes are rare ([[likely]]), so that the call
            // for them does not cost the loop of LFs the registers that
            // hold the vectors' constants.
            const std::size_t blockAfter = k + 1;
            for (std::uint64_t bits = notedIn(data + k); bits != 0; bits &= bits - 1) {
                const std::size_t after = blockAfter + static_cast<unsigned>(std::countr_zero(bits));
                if (data[after - 1] == '\n') [[likely]] {
                    *next++ = static_cast<std::uint32_t>(after);
                } else {
                    next = noteUtf8ByteBefore(walk, next, after);
                }
            }
        }
        room.next = next;
    }
    starts = room;
    return k;
}
#endif

#ifdef KELP_LANDMARKS_SSE2
// The bits of the 64 bytes at `bytes` that may need noting, 16 bytes at a
// time.
std::uint64_t notedIn16s(const char* bytes)
{
    const __m128i flip = _mm_set1_epi8(kNotedFlip);
    const __m128i below = _mm_set1_epi8(kNotedBelow);
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i moved = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part)), flip);
        const auto partBits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_subs_epi8(moved, below)));
        bits |= std::uint64_t{partBits} << (16 * part);
    }
    return bits;
}

[[gnu::noinline]] std::size_t noteUtf8BlocksBy16s(const Utf8Walk& walk, LineStartsInWriting& starts, std::size_t k,
                                                  std::size_t blocksEnd)
{
    return noteUtf8Blocks<notedIn16s>(walk, starts, k, blocksEnd);
}
#endif

#ifdef KELP_WIDE_TARGET
// The bits of the 64 bytes at `bytes` that may need noting, 32 bytes at a
// time.
[[gnu::target(KELP_WIDE_TARGET)]] std::uint64_t notedIn32s(const char* bytes)
{
    const __m256i flip = _mm256_set1_epi8(kNotedFlip);
    const __m256i below = _mm256_set1_epi8(kNotedBelow);
    const __m256i low = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), flip);
    const __m256i high = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32)), flip);
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_subs_epi8(low, below)))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_subs_epi8(high, below)))} << 32;
}

[[gnu::noinline, gnu::target(KELP_WIDE_TARGET)]] std::size_t noteUtf8BlocksBy32s(const Utf8Walk& walk,
                                                                                 LineStartsInWriting& starts,
                                                                                 std::size_t k, std::size_t blocksEnd)
{
    return noteUtf8Blocks<notedIn32s>(walk, starts, k, blocksEnd);
}
#endif

TextLandmarks utf8Landmarks(std::string_view text, LandmarkBlocks blocks)
{
    TextLandmarks landmarks;
    const Utf8Walk walk{landmarks, text};
    // Room for a line of 32 bytes on average, taken as lines are met: most
    // documents need no more, and none gets its list copied more often.
    landmarks.lineStarts.reserve(text.size() / 32 + 1);
    LineStartsInWriting starts = lineStartsInWriting(landmarks.lineStarts);
    if (text.starts_with("\xEF\xBB\xBF")) landmarks.uncounted.push_back(0);  // its other bytes continue it
    std::size_t k = 0;
    const std::size_t blocksEnd = std::min<std::size_t>(text.size(), UINT32_MAX - 64);  // offsets that fit
#ifdef KELP_WIDE_TARGET
    if (blocks == LandmarkBlocks::Widest && processorHasWideTarget()) {
        k = noteUtf8BlocksBy32s(walk, starts, k, blocksEnd);
    }
#endif
#ifdef KELP_LANDMARKS_SSE2
    k = noteUtf8BlocksBy16s(walk, starts, k, blocksEnd);  // none left when the wider walk took them
#endif
    static_cast<void>(blocks);  // where no walk of blocks is built
    static_cast<void>(blocksEnd);
    noteUtf8Bytes(walk, starts, k, text.size());
    finished(starts);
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
    LineStartsInWriting starts = lineStartsInWriting(landmarks.lineStarts);
    std::size_t converted = 0;  // bytes of UTF-8 before the character at k
    std::uint32_t previous = 0;
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t start = k;
        const std::uint32_t c = nextCharacter(text, k, encoding);
        const std::size_t length = utf8Length(c, encoding);
        if (length == 0) landmarks.dropped.push_back(kept(converted));
        const std::size_t counted = start == 0 && c == 0xFEFF ? 0 : 1;  // a byte-order mark takes no column
        for (std::size_t byte = counted; byte < length; ++byte) landmarks.uncounted.push_back(kept(converted + byte));
        if (c == '\r') landmarks.holdsCarriageReturn = true;
        if (c == '\r' || c == '\n') {
            makeRoom(starts, 1);
            starts.next = noteLineBreak(landmarks, starts.next, static_cast<char>(c), converted, previous == '\r');
        }
        if (c == '&') {
            landmarks.holdsAmpersand = true;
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
    finished(starts);
    return landmarks;
}

}  // namespace

TextLandmarks landmarksOf(std::string_view text, pugi::xml_encoding encoding, LandmarkBlocks blocks)
{
    return encoding == pugi::encoding_utf8 ? utf8Landmarks(text, blocks) : convertedLandmarks(text, encoding);
}
