#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class AtomicOutputFile;

// Where a document's text goes: kept whole in memory, streamed into an
// output file through a large buffer, so that memory stays flat whatever the
// size of the document (text longer than the buffer goes to the file
// directly).
//
// In a file, every line ends the way text files end on the platform: with
// CR LF on Windows, where each buffer is widened in one pass on its way out
// (the C runtime's text mode does the same byte by byte, several times
// slower). The text held in memory and the size limit count LF alone.
//
// A sink has a size limit. A document that would grow beyond it raises
// ConversionFailure ("malformed scene file: the document would exceed N
// bytes"): a small file whose counts multiply must not fill the disk.
class TextSink {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    // Keeps the whole document in memory; take it with takeText().
    explicit TextSink(std::uint64_t limit);
    // Streams the document into `file`.
    TextSink(std::uint64_t limit, AtomicOutputFile& file);
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // The usual piece is a few bytes copied to the end of the buffer.
    void put(std::string_view text)
    {
        if (text.size() < static_cast<std::size_t>(stop_ - next_)) {
            next_ = copied(text, next_);
        } else {
            overflow(text);
        }
    }
    void put(char c) { put(std::string_view(&c, 1)); }

    // Checks the limit and writes out what is still buffered.
    void finish();

    // The document held in memory (a sink that does not stream).
    std::string takeText()
    {
        kept_.resize(bufferedSize());
        std::string text = std::move(kept_);
        kept_.clear();
        begin_ = next_ = stop_ = kept_.data();
        return text;
    }

    // The texts from the file that the document holds although XML does not
    // allow them as they are (see xml_escape.h), as counted by their printer.
    void countTextNotXml() { ++textsNotXml_; }
    std::uint64_t textsNotXml() const { return textsNotXml_; }

private:
    bool keepsText() const { return file_ == nullptr; }
    std::size_t bufferedSize() const { return static_cast<std::size_t>(next_ - begin_); }

    // Copies `text` to `to` and returns its end. Most pieces are a few
    // bytes: up to 32 are moved as two words of up to sixteen bytes that
    // may overlap, without a call.
    static char* copied(std::string_view text, char* to)
    {
        const char* from = text.data();
        const std::size_t size = text.size();
        const auto move = [&](auto word) {
            std::memcpy(&word, from, sizeof word);
            std::memcpy(to, &word, sizeof word);
            std::memcpy(&word, from + size - sizeof word, sizeof word);
            std::memcpy(to + size - sizeof word, &word, sizeof word);
        };
        struct Bytes16 {
            char bytes[16];
        };
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size >= 16) {
            move(Bytes16{});
        } else if (size >= 8) {
            move(std::uint64_t{});
        } else if (size >= 4) {
            move(std::uint32_t{});
        } else if (size != 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
        return to + size;
    }
    void overflow(std::string_view text);
    void emit(std::string_view text);
    void requireWithinLimit(std::uint64_t size) const;

    // The buffered bytes are [begin_, next_): in `kept_`, whose size is the
    // room it has, when the document is kept in memory, in `block_` when it
    // is streamed.
    std::string kept_;
    std::unique_ptr<char[]> block_;
    char* begin_ = nullptr;
    char* next_ = nullptr;  // where the next byte goes
    char* stop_ = nullptr;  // a piece that would reach this goes through overflow()
    std::string lineEndBuffer_;  // a buffer with its line ends widened
    AtomicOutputFile* file_ = nullptr;
    std::uint64_t textsNotXml_ = 0;
    std::uint64_t limit_;
    std::uint64_t written_ = 0;  // bytes already handed to the file
};
