#pragma once

#include <cstddef>
#include <cstdint>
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

    void put(std::string_view text)
    {
        if (text.size() < threshold_ - buffer_.size()) {
            buffer_.append(text);
        } else {
            overflow(text);
        }
    }
    void put(char c) { put(std::string_view(&c, 1)); }

    // Checks the limit and writes out what is still buffered.
    void finish();

    // The document held in memory (a sink that does not stream).
    std::string takeText() { return std::move(buffer_); }

    // The texts from the file that the document holds although XML does not
    // allow them as they are (see xml_escape.h), as counted by their printer.
    void countTextNotXml() { ++textsNotXml_; }
    std::uint64_t textsNotXml() const { return textsNotXml_; }

private:
    bool keepsText() const { return file_ == nullptr; }
    void overflow(std::string_view text);
    void emit(std::string_view text);
    void requireWithinLimit(std::uint64_t size) const;

    std::string buffer_;
    std::string lineEndBuffer_;  // a buffer with its line ends widened
    AtomicOutputFile* file_ = nullptr;
    std::uint64_t textsNotXml_ = 0;
    std::uint64_t limit_;
    std::uint64_t written_ = 0;  // bytes already handed to the file
    std::size_t threshold_;      // buffer size at which overflow() takes over
};
