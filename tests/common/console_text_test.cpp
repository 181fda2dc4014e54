// What a console write takes of the UTF-8 text held for it.

#include "common/console_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConsoleText, HoldsBackACharacterCutShort)
{
    struct Case {
        std::string text;
        std::size_t complete;
    };
    const Case cases[] = {
        {"", 0},
        {"stadium.cs\n", 11},
        {"\xC3\xB1", 2},                   // ñ whole
        {"a\xC3", 1},                      // ñ cut after its lead byte
        {"\xE6\x97\xA5", 3},               // 日 whole
        {"a\xE6\x97", 1},                  // 日 without its last byte
        {"a\xE6", 1},
        {"\xF0\x9F\x8F\x9F", 4},           // a character beyond the BMP, whole
        {"ab\xF0\x9F\x8F", 2},
        {"ab\xF0\x9F", 2},
        {"ab\xF0", 2},
        // What no further byte completes is not held back.
        {"a\x80", 2},
        {"a\xC0", 2},
        {"a\xFF", 2},
        {"a\xF5\x80\x80", 4},
        {"\x80\x80\x80", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(completeUtf8Length(c.text), c.complete) << testing::PrintToString(c.text);
}
