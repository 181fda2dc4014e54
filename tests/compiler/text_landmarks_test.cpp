// The landmarks of a UTF-8 text, which the reader takes a block of bytes
// at a time, against the rules stated byte by byte: a line starts after
// each LF, CR LF and lone CR; the LF of a CR LF, each continuation byte
// (0x80 to 0xBF) but a text's first byte, and the first byte of a leading
// byte-order mark take no column; the references are those the texts were
// made of. The texts are put together from pieces so that every kind of
// byte falls at every place of a block, a CR LF split across every
// boundary among them.

#include "compiler/text_landmarks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using std::string_view_literals::operator""sv;

using References = std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>;  // offset, lengths

// A piece of a text and, when it is a character reference that the parse
// decodes, its length and the length of what it becomes.
struct Piece {
    std::string_view bytes;
    std::uint32_t referenceLength = 0;
    std::uint32_t decodedLength = 0;
};

// None of the "&" pieces that stay as they stand becomes a reference with
// what may follow it, and no piece begins with "#" or a digit.
constexpr Piece kPieces[] = {
    {" "},
    {"    "},
    {"<a b=\"c\">"},
    {"text"},
    {"%'!/-.,"},
    {"\t"},
    {"\x01\x0B\x0C\x0E\x1F\x7F"},
    {"\0"sv},
    {"\n"},
    {"\r"},
    {"\r\n"},
    {"\xC3\xA9"},          // é
    {"\xE2\x82\xAC"},      // €
    {"\xF0\x9F\x98\x80"},  // a character above U+FFFF
    {"\x80"},              // continuation bytes where no character began
    {"\xBF"},
    {"\xC3"},  // a first byte without its continuation
    {"\xFE\xFF"},
    {"\xEF\xBB\xBF"},  // a byte-order mark, not at the start
    {"&amp;", 5, 1},
    {"&lt;", 4, 1},
    {"&gt;", 4, 1},
    {"&quot;", 6, 1},
    {"&apos;", 6, 1},
    {"&#65;", 5, 1},
    {"&#233;", 6, 2},
    {"&#x20AC;", 8, 3},
    {"&#x1f600;", 9, 4},
    {"&#4294967296;", 13, 1},  // wraps to 0
    {"&"},
    {"&x"},
    {"&#;"},
    {"&#x;"},
    {"&#X41;"},  // a capital X makes no hexadecimal number
    {"&#1x"},
};

// A text and the references it was made of.
struct MadeText {
    std::string text;
    References references;
};

void append(MadeText& made, const Piece& piece)
{
    if (piece.referenceLength != 0) {
        made.references.emplace_back(static_cast<std::uint32_t>(made.text.size()), piece.referenceLength,
                                     piece.decodedLength);
    }
    made.text += piece.bytes;
}

// The landmarks by the rules, byte by byte; the references come from the
// pieces.
TextLandmarks byTheRules(const MadeText& made)
{
    const std::string& text = made.text;
    TextLandmarks expected;
    if (text.starts_with("\xEF\xBB\xBF")) expected.uncounted.push_back(0);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto offset = static_cast<std::uint32_t>(k);
        const char c = text[k];
        const bool afterCr = k > 0 && text[k - 1] == '\r';
        expected.holdsAmpersand = expected.holdsAmpersand || c == '&';
        expected.holdsCarriageReturn = expected.holdsCarriageReturn || c == '\r';
        if (c == '\n' && afterCr) {
            expected.uncounted.push_back(offset);
            expected.lineStarts.back() = offset + 1;
        } else if (c == '\n' || c == '\r') {
            expected.lineStarts.push_back(offset + 1);
        } else if (k > 0 && static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0xBF) {
            expected.uncounted.push_back(offset);
        }
    }
    for (const auto& [offset, length, decodedLength] : made.references) {
        expected.references.push_back({offset, length, decodedLength});
    }
    return expected;
}

References referencesOf(const TextLandmarks& landmarks)
{
    References references;
    for (const TextLandmarks::Reference& r : landmarks.references) {
        references.emplace_back(r.offset, r.length, r.decodedLength);
    }
    return references;
}

// The number of texts whose landmarks differ from the rules' (each one
// reported), walked in each way there is.
int differing(const std::vector<MadeText>& texts)
{
    int count = 0;
    for (const MadeText& made : texts) {
        const TextLandmarks expected = byTheRules(made);
        for (const LandmarkBlocks blocks : {LandmarkBlocks::Widest, LandmarkBlocks::SixteenBytes}) {
            const TextLandmarks landmarks = landmarksOf(made.text, pugi::encoding_utf8, blocks);
            const bool same = landmarks.lineStarts == expected.lineStarts &&
                              landmarks.uncounted == expected.uncounted && landmarks.dropped.empty() &&
                              referencesOf(landmarks) == referencesOf(expected) &&
                              landmarks.holdsAmpersand == expected.holdsAmpersand &&
                              landmarks.holdsCarriageReturn == expected.holdsCarriageReturn;
            if (!same) {
                ++count;
                ADD_FAILURE() << (blocks == LandmarkBlocks::Widest ? "widest" : "16-byte") << " walk, text of "
                              << made.text.size() << " bytes: " << testing::PrintToString(made.text);
            }
        }
    }
    return count;
}

TEST(TextLandmarks, TextsOfRandomPiecesFollowTheRules)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> pieceOf(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<std::size_t> sizeOf(0, 400);
    std::vector<MadeText> texts;
    for (int n = 0; n < 3000; ++n) {
        MadeText made;
        if (n % 7 == 0) made.text = "\xEF\xBB\xBF";  // a byte-order mark first
        const std::size_t size = sizeOf(random);
        while (made.text.size() < size) append(made, kPieces[pieceOf(random)]);
        texts.push_back(made);
    }
    EXPECT_EQ(differing(texts), 0);
}

// Each piece at every place from 0 to 200 among plain bytes (spaces, as in
// a document's indentation) that fill the text to 300 bytes, and after a
// CR, so that a CR LF is split across every boundary of a block.
TEST(TextLandmarks, EveryPieceAtEveryPlaceFollowsTheRules)
{
    std::vector<MadeText> texts;
    for (const Piece& piece : kPieces) {
        for (std::size_t place = 0; place <= 200; ++place) {
            for (const std::string_view before : {""sv, "\r"sv, "\n"sv}) {
                if (before.size() > place) continue;
                MadeText made;
                made.text.assign(place - before.size(), ' ');
                made.text += before;
                append(made, piece);
                made.text.append(300 - made.text.size(), ' ');
                texts.push_back(made);
            }
        }
    }
    EXPECT_EQ(differing(texts), 0);
}

// More line starts than a text of that size has room kept for, and than
// the list grows by at a time: lines of one byte, of two (CR LF), lone
// CRs.
TEST(TextLandmarks, TextsOfManyShortLinesFollowTheRules)
{
    std::vector<MadeText> texts;
    for (const std::string_view line : {"\n"sv, "\r"sv, "\r\n"sv, "\n\r"sv, "x\n"sv, "\xC3\xA9\r"sv}) {
        MadeText made;
        for (int k = 0; k < 40000; ++k) made.text += line;
        texts.push_back(made);
    }
    EXPECT_EQ(differing(texts), 0);
}

// A text in another encoding keeps its line starts at the offsets of its
// UTF-8 form, however many.
TEST(TextLandmarks, ManyLinesOfAConvertedText)
{
    std::string text;
    decltype(TextLandmarks::lineStarts) expected;
    for (std::uint32_t k = 1; k <= 3000; ++k) {
        text += "\xE9\0\n\0"sv;  // é and LF in UTF-16 (little end first): three bytes of UTF-8
        expected.push_back(3 * k);
    }
    EXPECT_EQ(landmarksOf(text, pugi::encoding_utf16_le).lineStarts, expected);
}

}  // namespace
