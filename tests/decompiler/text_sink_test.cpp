/*
 * Checks that TextSink keeps text in order and holds to its size limit, both when it collects the
 * text in memory and when it writes to an AtomicOutputFile. A caller puts pieces, calls finish(),
 * and then takes the text or commits the file.
 */
#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "decompiler/text_sink.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSink, DocumentMayReachItsLimitButNotPassIt)
{
    TextSink atLimit(10);
    atLimit.put("01234");
    atLimit.put("56789");
    atLimit.finish();
    EXPECT_EQ(atLimit.takeText(), "0123456789");

    TextSink pastLimit(10);
    pastLimit.put("0123456789");
    pastLimit.put('!');
    // In memory the eleventh character is accepted by put(), and the failure comes from finish(),
    // so a caller can't skip that call.
    EXPECT_THROW(pastLimit.finish(), ConversionFailure);
}

// Pieces of every size up to past the sizes copied as words, each made of
// distinct bytes so that a byte copied to the wrong place shows.
TEST(TextSink, KeepsPiecesOfEverySizeInOrder)
{
    std::string all;
    for (char c = 'A'; c <= 'z'; ++c) all += c;
    TextSink sink(1 << 20);
    std::string expected;
    for (std::size_t size = 0; size <= 40; ++size) {
        // The start moves with the size to vary the alignment of the source. The furthest end is
        // below 6 + 40, within the 58 characters from A to z, so substr() never cuts a piece
        // short.
        const std::string_view piece = std::string_view(all).substr(size % 7, size);
        sink.put(piece);
        sink.put('|');
        expected += std::string(piece) + "|";
    }
    sink.finish();
    EXPECT_EQ(sink.takeText(), expected);
}

TEST(TextSink, StreamsSmallAndLargePiecesIntoTheFileInOrder)
{
    TempDir dir;
    std::string expected;
    {
        AtomicOutputFile file(dir / "out.xml", {});
        TextSink sink(8 * TextSink::kBufferSize, file);
        // Ten characters more than kBufferSize, so that single puts go past one buffer's worth
        // before the large piece arrives.
        for (std::size_t i = 0; i < TextSink::kBufferSize + 10; ++i) {
            const char c = static_cast<char>('a' + i % 26);
            sink.put(c);
            expected += c;
        }
        const std::string large(2 * TextSink::kBufferSize + 3, 'L');
        sink.put(large);
        sink.put("end");
        expected += large + "end";
        // finish() has to come before commit(), so that text still held by the sink is in the
        // file.
        sink.finish();
        file.commit();
    }
    EXPECT_EQ(readFile(dir / "out.xml"), expected);
}

TEST(TextSink, FileDocumentPastItsLimitFailsBeforeItIsWritten)
{
    TempDir dir;
    AtomicOutputFile file(dir / "out.xml", {});
    TextSink sink(TextSink::kBufferSize, file);
    sink.put(std::string(TextSink::kBufferSize - 1, 'x'));
    // kBufferSize - 1 characters plus 2 pass the limit by one, and here put() itself throws.
    EXPECT_THROW(sink.put("yz"), ConversionFailure);
}

}  // namespace
