// Places in a document's original text, told from the landmarks kept
// before the parse: line starts (LF, CR LF, a lone CR), the bytes that
// take no column, and the character references the parse decodes.

#include "compiler/text_position.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

struct PositionCase {
    std::string_view text;
    pugi::xml_encoding encoding;
    std::size_t offset;  // of the UTF-8 form
    std::size_t line;
    std::size_t column;
};

TEST(TextPosition, LinesAndColumnsOfTheOriginalText)
{
    using std::string_view_literals::operator""sv;
    const PositionCase cases[] = {
        {"ab\ncd", pugi::encoding_utf8, 4, 2, 2},
        {"ab\r\ncd", pugi::encoding_utf8, 5, 2, 2},
        {"ab\r\ncd", pugi::encoding_utf8, 3, 2, 1},  // the LF of a CR LF begins its line
        {"ab\r\ncd", pugi::encoding_utf8, 2, 1, 3},
        {"a\rb", pugi::encoding_utf8, 2, 2, 1},
        {"\n\n\r\n\r", pugi::encoding_utf8, 5, 5, 1},
        {"\xEF\xBB\xBF<a>", pugi::encoding_utf8, 3, 1, 1},        // a byte-order mark takes no column
        {"\xC3\xA9\xE2\x82\xACx", pugi::encoding_utf8, 5, 1, 3},  // é and € take one each
        {"\x80x", pugi::encoding_utf8, 1, 1, 2},                  // a stray first byte counts
        {"a\0\r\0\n\0b\0"sv, pugi::encoding_utf16_le, 3, 2, 1},   // offsets of the UTF-8 form
        {"\xFF\xFE"
         "a\0\n\0b\0"sv,
         pugi::encoding_utf16_le, 5, 2, 1},
        {"\xFF\xFE"
         "\xE9\0x\0"sv,
         pugi::encoding_utf16_le, 5, 1, 2},  // BOM 3 bytes, é 2, then x
        {"a\0\x00\xD8"
         "b\0"sv,
         pugi::encoding_utf16_le, 1, 1, 3},  // a lone surrogate: a column, no byte
    };
    for (const PositionCase& c : cases) {
        const TextPosition position = positionAt(landmarksOf(c.text, c.encoding), c.offset);
        EXPECT_EQ(locationText(position), ":" + std::to_string(c.line) + ":" + std::to_string(c.column))
            << "offset " << c.offset << " of " << testing::PrintToString(std::string(c.text));
    }
}

// A text as the parse leaves it beside its original, which starts at
// offset 3 of "<a>...</a>".
struct TextCase {
    std::string_view original;  // the text between <a> and </a>
    std::string_view parsed;
    bool beginsWithLineBreak;
    bool endsWithLineBreak;
    std::size_t firstCharacter;  // from the text's start
};

TEST(TextPosition, LineBreaksTypedAsSuchAndFirstCharacters)
{
    const TextCase cases[] = {
        {"  \r\nx", "  \nx", true, false, 4},
        {"  &#10;x", "  \nx", false, false, 2},
        {"x\r\n  ", "x\n  ", false, true, 0},
        {"x&#10;&#32;", "x\n ", false, false, 0},
        {"x\n&#32;", "x\n ", false, false, 0},
        {"&#x20AC;\n", "\xE2\x82\xAC\n", false, true, 0},  // a reference of three bytes
        {"&#233;&#10;", "\xC3\xA9\n", false, false, 0},
        {"\r\n  &#32;y", "\n   y", true, false, 4},  // a reference counts, whatever it stands for
        {"\r\n \ty", "\n \ty", true, false, 4},
        {"\r \n\r\n", "\n \n\n", true, true, 5},  // white space only: its end
    };
    for (const TextCase& c : cases) {
        const std::string text = "<a>" + std::string(c.original) + "</a>";
        const TextLandmarks landmarks = landmarksOf(text, pugi::encoding_utf8);
        EXPECT_EQ(beginsWithTypedLineBreak(landmarks, 3, c.parsed), c.beginsWithLineBreak) << c.original;
        EXPECT_EQ(endsWithTypedLineBreak(landmarks, 3, c.parsed), c.endsWithLineBreak) << c.original;
        EXPECT_EQ(firstCharacterOffset(landmarks, 3, c.parsed), 3 + c.firstCharacter) << c.original;
    }
}

}  // namespace
