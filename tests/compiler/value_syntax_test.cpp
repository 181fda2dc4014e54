// A FIFA06 accessor text's number at the edges of the usual form (up to
// nine decimal digits and nothing else, read at once) and just past them,
// where the general reading takes over.

#include "compiler/value_syntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

TEST(AccessorNumber, PlainDigitsAndTextsJustPastThem)
{
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"0", 0},
        {"7", 7},
        {"000000012", 12},
        {"999999999", 999999999},     // nine digits
        {"1000000000", 1000000000},   // ten
        {"4294967295", 0xFFFFFFFF},   // the largest word
        {"4294967297", 1},            // its low 32 bits
        {"12345678a", 12345678},      // a letter after eight digits
        {"a12345678", 0xFFFFFFFF},
        {"1234 5678", 1234},
        {"12345678 ", 12345678},
        {"/", 0xFFFFFFFF},            // the bytes just below "0" and above "9"
        {":", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
    };
    for (const auto& [text, word] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(accessorNumber(text), word);
    }
}

}  // namespace
