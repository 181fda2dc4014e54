#include "compiler/binary_buffer.h"

#include "byte_builder.h"
#include "common/conversion_failure.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint8_t> contentOf(const BinaryBuffer& buffer)
{
    return {buffer.bytes().begin(), buffer.bytes().end()};
}

// `count` bytes 0, 1, ..., 250, 0, 1, ... (251 is prime, so no run of a
// power of two repeats), from `first` on.
std::vector<std::uint8_t> pattern(std::size_t count, std::size_t first = 0)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t k = 0; k < count; ++k) bytes[k] = static_cast<std::uint8_t>((first + k) % 251);
    return bytes;
}

void writeAll(BinaryBuffer& buffer, const std::vector<std::uint8_t>& bytes)
{
    buffer.writeBytes(bytes.data(), bytes.size());
}

TEST(BinaryBuffer, StartsEmpty)
{
    const BinaryBuffer buffer;
    EXPECT_EQ(buffer.length(), 0u);
    EXPECT_EQ(buffer.offset(), 0u);
    EXPECT_TRUE(buffer.bytes().empty());
}

// Writes of every size, small ones and ones larger than everything before,
// come out one after the other, byte for byte.
TEST(BinaryBuffer, KeepsEveryByteOfWritesSmallAndLarge)
{
    BinaryBuffer buffer;
    std::size_t written = 0;
    for (std::size_t size : {1, 4000, 96, 10000, 1, 3, 70000, 1 << 20, 5}) {
        writeAll(buffer, pattern(size, written));
        written += size;
        EXPECT_EQ(buffer.length(), written);
        EXPECT_EQ(buffer.offset(), written);
    }
    EXPECT_EQ(contentOf(buffer), pattern(written));
}

TEST(BinaryBuffer, WritesWordsLeastSignificantByteFirst)
{
    BinaryBuffer buffer;
    // Bytes k + 1 to k + 4 (k below 250: no byte carries into the next).
    for (std::uint32_t k = 0; k < 3000; ++k) buffer.writeU32(k % 250 * 0x01010101u + 0x04030201u);
    std::vector<std::uint8_t> expected;
    for (std::uint32_t k = 0; k < 3000; ++k) {
        for (std::uint32_t b : {1, 2, 3, 4}) expected.push_back(static_cast<std::uint8_t>(b + k % 250));
    }
    EXPECT_EQ(contentOf(buffer), expected);
}

TEST(BinaryBuffer, WritingNothingChangesNothing)
{
    BinaryBuffer buffer;
    writeAll(buffer, pattern(4096));
    buffer.writeBytes(nullptr, 0);
    EXPECT_EQ(buffer.length(), 4096u);
    EXPECT_EQ(buffer.offset(), 4096u);
    EXPECT_EQ(contentOf(buffer), pattern(4096));
}

TEST(BinaryBuffer, AlignsToMultiplesOfFourFromTheFileStart)
{
    const std::pair<std::size_t, std::uint32_t> cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 3}};
    for (const auto& [used, padding] : cases) {
        SCOPED_TRACE(used);
        BinaryBuffer buffer;
        for (std::size_t k = 0; k < used; ++k) buffer.writeByte(0xAA);
        buffer.alignTo4();
        EXPECT_EQ(buffer.length(), used + padding);
        for (std::size_t k = used; k < buffer.length(); ++k) EXPECT_EQ(buffer.bytes()[k], 0);
    }
}

TEST(BinaryBuffer, WritesStringsWithTheirZeroByte)
{
    const std::pair<std::string_view, std::uint32_t> cases[] = {{"", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}};
    for (const auto& [text, paddedLength] : cases) {
        SCOPED_TRACE(std::string(text));
        BinaryBuffer buffer;
        buffer.writeString(text);
        EXPECT_EQ(buffer.length(), text.size() + 1);
        buffer.alignTo4();
        EXPECT_EQ(contentOf(buffer), ByteBuilder().str(text).padTo4().bytes);
        EXPECT_EQ(buffer.length(), paddedLength);
    }
    BinaryBuffer embedded;
    embedded.writeString(std::string_view("a\0b", 3));
    EXPECT_EQ(contentOf(embedded), (std::vector<std::uint8_t>{'a', 0, 'b', 0}));
}

// A padded string pads to a multiple of 4 of the file offset, wherever it
// starts: after `used` bytes 0xAA, the text, its zero byte and the padding.
TEST(BinaryBuffer, PadsAStringToMultiplesOfFourFromTheFileStart)
{
    struct Case {
        std::size_t used;
        std::string_view text;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {0, "", {0, 0, 0, 0}},
        {0, "abc", {'a', 'b', 'c', 0}},
        {0, "abcd", {'a', 'b', 'c', 'd', 0, 0, 0, 0}},
        {1, "", {0xAA, 0, 0, 0}},
        {1, "ab", {0xAA, 'a', 'b', 0}},
        {2, "ab", {0xAA, 0xAA, 'a', 'b', 0, 0, 0, 0}},
        {3, "", {0xAA, 0xAA, 0xAA, 0}},
        {3, "abcdefg", {0xAA, 0xAA, 0xAA, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0, 0}},
        {5, "x", {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 'x', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.used) + " bytes, then \"" + std::string(c.text) + "\"");
        BinaryBuffer buffer;
        for (std::size_t k = 0; k < c.used; ++k) buffer.writeByte(0xAA);
        buffer.writePaddedString(c.text);
        EXPECT_EQ(contentOf(buffer), c.expected);
        EXPECT_EQ(buffer.offset(), c.expected.size());
    }
}

// Texts of every length up to past the short ones, each copied whole:
// after `used` bytes 0xAA the letters, a zero byte and, padded, zeros up to
// a multiple of 4.
TEST(BinaryBuffer, WritesTextsOfEveryLengthWhole)
{
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string text;
        for (std::size_t k = 0; k < size; ++k) text.push_back(static_cast<char>('a' + k % 26));
        for (std::size_t used = 0; used < 4; ++used) {
            SCOPED_TRACE(std::to_string(used) + " bytes, then " + std::to_string(size) + " letters");
            std::vector<std::uint8_t> expected(used, 0xAA);
            expected.insert(expected.end(), text.begin(), text.end());
            expected.push_back(0);
            BinaryBuffer plain;
            for (std::size_t k = 0; k < used; ++k) plain.writeByte(0xAA);
            plain.writeString(text);
            EXPECT_EQ(contentOf(plain), expected);
            while (expected.size() % 4 != 0) expected.push_back(0);
            BinaryBuffer padded;
            for (std::size_t k = 0; k < used; ++k) padded.writeByte(0xAA);
            padded.writePaddedString(text);
            EXPECT_EQ(contentOf(padded), expected);
        }
    }
}

// Room handed out is where the next bytes of the file go; the write
// position moves past it.
TEST(BinaryBuffer, HandsOutRoomAtTheWritePosition)
{
    BinaryBuffer buffer;
    buffer.writeU32(0x04030201);
    std::uint8_t* room = buffer.appendRoom(3);
    room[0] = 0x11;
    room[1] = 0x22;
    room[2] = 0x33;
    EXPECT_EQ(buffer.offset(), 7u);
    buffer.writeByte(0x44);
    // Room larger than all the buffer held before.
    const std::vector<std::uint8_t> large = pattern(300000);
    std::memcpy(buffer.appendRoom(large.size()), large.data(), large.size());
    std::vector<std::uint8_t> expected = {1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44};
    expected.insert(expected.end(), large.begin(), large.end());
    EXPECT_EQ(contentOf(buffer), expected);
    EXPECT_EQ(buffer.offset(), expected.size());
}

// The bytes go with the buffer; the buffer moved from is empty and takes
// new writes of its own.
TEST(BinaryBuffer, AMovedBufferKeepsItsBytesAndTheOneLeftStartsAfresh)
{
    BinaryBuffer first;
    writeAll(first, pattern(70000));
    BinaryBuffer second(std::move(first));
    EXPECT_EQ(contentOf(second), pattern(70000));
    EXPECT_EQ(first.length(), 0u);  // what a move leaves is part of the buffer's promise
    first.writeU32(0xA1B2C3D4);
    EXPECT_EQ(contentOf(first), ByteBuilder().u32(0xA1B2C3D4).bytes);

    BinaryBuffer third;
    third.writeU32(7);
    third = std::move(second);
    EXPECT_EQ(contentOf(third), pattern(70000));
    EXPECT_EQ(second.length(), 0u);
    third.writeByte(0xEE);
    EXPECT_EQ(third.bytes().back(), 0xEE);
    EXPECT_EQ(third.length(), 70001u);
}

TEST(BinaryBuffer, PatchesASlotAndGoesOnWhereItWas)
{
    BinaryBuffer buffer;
    buffer.writeU32(0x11111111);
    const std::uint32_t slot = buffer.offset();
    EXPECT_EQ(slot, 4u);
    buffer.writeU32(0);
    buffer.writeU32(0x33333333);
    buffer.patchU32(slot, 0xA1B2C3D4);
    EXPECT_EQ(buffer.offset(), 12u);
    EXPECT_EQ(buffer.length(), 12u);
    buffer.writeByte(0x44);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().words({0x11111111, 0xA1B2C3D4, 0x33333333}).str("\x44", false).bytes);
}

// A slot written first is patched after far more has been written behind it.
TEST(BinaryBuffer, PatchesASlotFarBehindTheWritePosition)
{
    BinaryBuffer buffer;
    buffer.writeByte(0xEE);
    buffer.alignTo4();
    const std::uint32_t first = buffer.offset();
    buffer.writeU32(0);
    writeAll(buffer, pattern(100000));
    const std::uint32_t second = buffer.offset();
    buffer.writeU32(0);
    writeAll(buffer, pattern(3));
    buffer.patchU32(second, 0x01020304);
    buffer.patchU32(first, 0xDDCCBBAA);
    std::vector<std::uint8_t> expected = {0xEE, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
    const std::vector<std::uint8_t> middle = pattern(100000);
    expected.insert(expected.end(), middle.begin(), middle.end());
    expected.insert(expected.end(), {4, 3, 2, 1, 0, 1, 2});
    EXPECT_EQ(contentOf(buffer), expected);
    EXPECT_EQ(buffer.offset(), buffer.length());
}

// A word patched where it reaches past the end: the bytes before the end
// are overwritten, the length grows by the rest, the write position stays.
TEST(BinaryBuffer, PatchAcrossTheEndGrowsTheLengthOnly)
{
    BinaryBuffer buffer;
    buffer.writeU32(0x11111111);
    buffer.writeByte(0x22);
    buffer.writeByte(0x33);
    buffer.patchU32(4, 0xD4C3B2A1);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().words({0x11111111, 0xD4C3B2A1}).bytes);
    EXPECT_EQ(buffer.length(), 8u);
    EXPECT_EQ(buffer.offset(), 6u);
}

// The write position goes back to where it was; only the length grows.
TEST(BinaryBuffer, PatchAtOrPastTheEndWritesAtTheEnd)
{
    BinaryBuffer buffer;
    buffer.writeU32(1);
    buffer.patchU32(100, 0xCAFEF00D);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().words({1, 0xCAFEF00D}).bytes);
    EXPECT_EQ(buffer.length(), 8u);
    EXPECT_EQ(buffer.offset(), 4u);
}

TEST(BinaryBuffer, RefusesAFileOf4GiBOrMore)
{
    BinaryBuffer buffer;
    buffer.writeU32(5);
    // 4 bytes written and 2^32 - 4 more would make a file of 2^32 bytes; the
    // check comes before any byte is read, so a one-byte source will do.
    const std::vector<std::uint8_t> source(1);
    EXPECT_THROW(buffer.writeBytes(source.data(), 0xFFFFFFFCu), ConversionFailure);
    EXPECT_EQ(buffer.length(), 4u);
    EXPECT_THROW(buffer.writeBytes(source.data(), std::size_t{1} << 40), ConversionFailure);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().u32(5).bytes);
    // Writing goes on where it was.
    buffer.writeU32(6);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().words({5, 6}).bytes);
}

TEST(BinaryBuffer, SavesExactlyItsLength)
{
    TempDir dir;
    BinaryBuffer buffer;
    for (std::uint8_t k = 0; k < 100; ++k) buffer.writeByte(k);
    buffer.saveToFile(dir / "out.cs", {});
    const std::string saved = readFile(dir / "out.cs");
    ASSERT_EQ(saved.size(), 100u);
    for (std::size_t k = 0; k < saved.size(); ++k) EXPECT_EQ(static_cast<unsigned char>(saved[k]), k);
}

TEST(BinaryBuffer, ReportsASaveThatCannotBeWritten)
{
    TempDir dir;
    BinaryBuffer buffer;
    buffer.writeU32(1);
    EXPECT_THROW(buffer.saveToFile(dir / "missing" / "out.cs", {}), ConversionFailure);
}

}  // namespace
