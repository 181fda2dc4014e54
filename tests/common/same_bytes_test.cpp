#include "common/same_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every size up to past those compared as one or two words, and a byte
// that differs at every place: the words compared overlap, so each place
// must be covered by one of them.
TEST(SameBytes, TellsEveryDifferingByteOfTextsOfEverySize)
{
    for (std::size_t size = 0; size <= 40; ++size) {
        SCOPED_TRACE(size);
        std::string a;
        for (std::size_t k = 0; k < size; ++k) a += static_cast<char>('a' + k % 26);
        const std::string same = a;  // another copy, at another place
        EXPECT_TRUE(sameBytes(a.data(), same.data(), size));
        for (std::size_t place = 0; place < size; ++place) {
            std::string b = a;
            b[place] = static_cast<char>(b[place] ^ 0x80);
            EXPECT_FALSE(sameBytes(a.data(), b.data(), size)) << "differs at " << place;
        }
    }
}

}  // namespace
