#include "compiler/binary_buffer.h"

#include "byte_builder.h"
#include "common/conversion_failure.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> contentOf(const BinaryBuffer& buffer)
{
    return {buffer.bytes().begin(), buffer.bytes().end()};
}

void writeZeros(BinaryBuffer& buffer, std::size_t count)
{
    const std::vector<std::uint8_t> zeros(count, 0);
    buffer.writeBytes(zeros.data(), zeros.size());
}

TEST(BinaryBuffer, StartsEmptyWith4096Bytes)
{
    const BinaryBuffer buffer;
    EXPECT_EQ(buffer.capacity(), 4096u);
    EXPECT_EQ(buffer.length(), 0u);
    EXPECT_EQ(buffer.offset(), 0u);
}

TEST(BinaryBuffer, GrowsToWhatALargeWriteNeedsThenDoubles)
{
    BinaryBuffer buffer;
    writeZeros(buffer, 4000);
    writeZeros(buffer, 10000);
    EXPECT_EQ(buffer.capacity(), 14000u);
    EXPECT_EQ(buffer.length(), 14000u);
    buffer.writeByte(1);
    EXPECT_EQ(buffer.capacity(), 28000u);
    EXPECT_EQ(buffer.length(), 14001u);
}

TEST(BinaryBuffer, FillingTheCapacityExactlyDoesNotGrow)
{
    BinaryBuffer buffer;
    writeZeros(buffer, 4096);
    EXPECT_EQ(buffer.capacity(), 4096u);
    buffer.writeByte(7);
    EXPECT_EQ(buffer.capacity(), 8192u);
    EXPECT_EQ(buffer.length(), 4097u);
    EXPECT_EQ(buffer.bytes()[4096], 7);
}

TEST(BinaryBuffer, KeepsItsContentWhenItGrows)
{
    BinaryBuffer buffer;
    for (std::uint32_t k = 0; k < 3000; ++k) buffer.writeU32(k);
    ByteBuilder expected;
    for (std::uint32_t k = 0; k < 3000; ++k) expected.u32(k);
    EXPECT_EQ(contentOf(buffer), expected.bytes);
}

TEST(BinaryBuffer, WritingNothingChangesNothing)
{
    BinaryBuffer buffer;
    writeZeros(buffer, 4096);
    buffer.writeBytes(nullptr, 0);
    EXPECT_EQ(buffer.capacity(), 4096u);
    EXPECT_EQ(buffer.length(), 4096u);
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

TEST(BinaryBuffer, PatchesASlotAndGoesOnWhereItWas)
{
    BinaryBuffer buffer;
    buffer.writeU32(0x11111111);
    std::uint32_t slot = 99;
    buffer.reserveSlot(slot);
    EXPECT_EQ(slot, 4u);
    buffer.writeU32(0x33333333);
    buffer.patchU32(slot, 0xA1B2C3D4);
    EXPECT_EQ(buffer.offset(), 12u);
    EXPECT_EQ(buffer.length(), 12u);
    buffer.writeByte(0x44);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().words({0x11111111, 0xA1B2C3D4, 0x33333333}).str("\x44", false).bytes);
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
    EXPECT_EQ(buffer.capacity(), 4096u);
    EXPECT_THROW(buffer.writeBytes(source.data(), std::size_t{1} << 40), ConversionFailure);
    EXPECT_EQ(contentOf(buffer), ByteBuilder().u32(5).bytes);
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
