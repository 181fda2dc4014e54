#pragma once

// The growable memory in which one binary scene file is laid out before it
// is saved in one block. Its first byte is file offset 0, so every position
// in it is a file offset.
//
// A pointer whose target is placed later is written as a zero word (a
// slot), whose offset the caller keeps (the write position before it, or
// its place in room of the caller's own, appendRoom); once the target is
// placed, patchU32 fills the slot in. Nothing is moved once written.
//
// The format's offsets are 32-bit: a file that would grow past 4 GiB - 1
// bytes raises ConversionFailure. When memory for a larger block cannot be
// had, the write raises std::runtime_error "Unable to allocate memory for
// BinaryBuffer", which ends the run; the buffer keeps its contents.
//
// On Linux the bytes lie in a mapping of their own, which grows by moving
// its pages to a larger mapping: what the buffer holds is never copied as
// it grows, and its fresh room is not cleared by the buffer. Elsewhere they
// lie in a block from the heap, which grows by realloc.

#include "common/conversion_options.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>

// Stores `word` at `at` as the file holds it: least significant byte first.
inline void storeU32(std::uint8_t* at, std::uint32_t word)
{
    if constexpr (std::endian::native != std::endian::little) {
        word = (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
    }
    std::memcpy(at, &word, sizeof word);
}

// Copies the `size` bytes of a text to `to`, reading and writing no byte
// outside them. Most names and accessor texts are at most 16 bytes long:
// such a text is copied as two words of the same width, the first from
// where the text begins and the second up to where it ends (they overlap
// when the text is shorter than two words), so that no call is made; a
// longer one with memcpy.
inline void copyText(std::uint8_t* to, const char* from, std::size_t size)
{
    const auto copyTwo = [&](auto word) {
        constexpr std::size_t width = sizeof word;
        auto last = word;
        std::memcpy(&word, from, width);
        std::memcpy(&last, from + size - width, width);
        std::memcpy(to, &word, width);
        std::memcpy(to + size - width, &last, width);
    };
    if (size > 16) {
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        copyTwo(std::uint64_t{});
    } else if (size >= 4) {
        copyTwo(std::uint32_t{});
    } else if (size > 0) {
        to[0] = static_cast<std::uint8_t>(from[0]);
        to[size / 2] = static_cast<std::uint8_t>(from[size / 2]);
        to[size - 1] = static_cast<std::uint8_t>(from[size - 1]);
    }
}

class BinaryBuffer {
public:
    static constexpr std::uint32_t kInitialCapacity = 4096;
    static constexpr std::uint32_t kLargestFile = 0xFFFFFFFF;  // bytes

    BinaryBuffer();
    ~BinaryBuffer();
    // The bytes go with the buffer; the one moved from is left empty, and
    // takes new writes of its own.
    BinaryBuffer(BinaryBuffer&& other) noexcept;
    BinaryBuffer& operator=(BinaryBuffer&& other) noexcept;

    // Room for `count` more bytes at the write position, which moves past
    // them: the caller writes every one of them through the pointer, which
    // stays valid until the next write. A record or a string is written
    // this way through a cursor of its own, with one check of the room for
    // all its bytes: stores through the buffer's own members would have to
    // load the write position and the block again after every byte stored,
    // as a byte store may alias them.
    std::uint8_t* appendRoom(std::size_t count)
    {
        if (count > capacity_ - position_) reserveFor(count);
        std::uint8_t* const room = data_ + position_;
        position_ += static_cast<std::uint32_t>(count);
        return room;
    }

    // Appends `count` bytes at the write position (count 0: nothing at all).
    void writeBytes(const void* bytes, std::size_t count)
    {
        if (count == 0) return;
        std::memcpy(appendRoom(count), bytes, count);
    }
    void writeByte(std::uint8_t byte) { *appendRoom(1) = byte; }
    // The four bytes of `word`, least significant first.
    void writeU32(std::uint32_t word) { storeU32(appendRoom(4), word); }
    // The bytes of `text` and one zero byte.
    void writeString(std::string_view text)
    {
        std::uint8_t* const room = appendRoom(text.size() + 1);
        copyText(room, text.data(), text.size());
        room[text.size()] = 0;
    }
    // The bytes of `text`, one zero byte, and zero bytes up to the next
    // multiple of 4 of the write position: writeString then alignTo4, in
    // one room.
    void writePaddedString(std::string_view text)
    {
        const std::size_t unpadded = text.size() + 1;
        const std::size_t count = unpadded + ((0 - (position_ + unpadded)) & 3);
        std::uint8_t* const room = appendRoom(count);
        // The zero byte and the padding are at most the last four bytes: one
        // zero word there, then the text over the start of it, where the
        // room is that large.
        if (count >= 4) {
            storeU32(room + count - 4, 0);
        } else {
            for (std::size_t k = text.size(); k < count; ++k) room[k] = 0;
        }
        copyText(room, text.data(), text.size());
    }
    // Zero bytes up to the next multiple of 4 of the write position.
    void alignTo4()
    {
        const std::uint32_t padding = (0 - position_) & 3;
        std::uint8_t* const room = appendRoom(padding);
        for (std::uint32_t k = 0; k < padding; ++k) room[k] = 0;
    }

    // Overwrites the word at `offset` (clamped to the end of the content) and
    // leaves the write position and the length as they were. A slot lies
    // behind the write position, where the word is merely stored.
    void patchU32(std::uint32_t offset, std::uint32_t value)
    {
        if (offset <= position_ && position_ - offset >= 4) {
            storeU32(data_ + offset, value);
        } else {
            patchNearTheEnd(offset, value);
        }
    }

    // The write position: where the next byte goes.
    std::uint32_t offset() const { return position_; }
    std::uint32_t length() const { return position_ > length_ ? position_ : length_; }
    // The file's bytes: the first length() bytes.
    std::span<const std::uint8_t> bytes() const { return {data_, length()}; }

    // Writes the file's bytes to `output` as an AtomicOutputFile with the
    // conversion's options does: complete or not at all (an existing file
    // stays untouched on failure), compared with an existing file where the
    // options ask for it, nothing written under -check. Raises
    // ConversionFailure with the reason when it cannot be written.
    void saveToFile(const std::filesystem::path& output, const ConversionOptions& options) const;

private:
    // Makes room for `count` more bytes at the write position.
    void reserveFor(std::size_t count);
    // patchU32 of a word that does not lie wholly behind the write position.
    void patchNearTheEnd(std::uint32_t offset, std::uint32_t value);

    std::uint8_t* data_ = nullptr;  // the block, of capacity_ bytes; none in a buffer moved from
    // The file's size is the largest write position reached: this or the
    // write position, whichever is larger (it is kept up to date only when
    // the write position moves back, so that a write need not).
    std::uint32_t length_ = 0;
    std::uint32_t capacity_ = 0;  // size of the block
    std::uint32_t position_ = 0;  // where the next write goes
};
