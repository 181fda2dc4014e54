/*
 * Opens the input, asks for its shape and then takes one of two ways: a regular file goes straight
 * into the caller's block, anything else is collected in a string first, because the block is
 * requested once and needs a size. OpenInput closes a handle it opened however the function is
 * left, and failed system calls end in ConversionFailure.
 */
#include "common/whole_file.h"

#include "common/conversion_failure.h"
#include "common/platform_files.h"
#include "common/standard_streams.h"

#include <cstring>
#include <string>

namespace {

// Call this straight after the failed call, before another system call can replace the error it
// reads.
std::string systemReason(const char* what)
{
    return std::string(what) + ": " + lastSystemError();
}

// The input file while it is read; standard input stays open.
struct OpenInput {
    NativeFile file;
    bool owned;
    explicit OpenInput(const std::filesystem::path& path)
        : file(isStandardStream(path) ? standardInputFile() : openForReading(path)), owned(!isStandardStream(path))
    {
    }
    ~OpenInput()
    {
        // A failed open still ends here when readWholeFile throws, so the handle may be kNoFile.
        if (owned && file != kNoFile) closeFile(file);
    }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;
};

// Reads into `into`; 0 at the end of the file.
std::size_t readPiece(NativeFile file, char* into, std::size_t room)
{
    const std::ptrdiff_t got = readSome(file, into, room);
    if (got < 0) throw ConversionFailure(systemReason("cannot read input file"));
    return static_cast<std::size_t>(got);
}

}  // namespace

std::size_t readWholeFile(const std::filesystem::path& path, const std::function<char*(std::size_t)>& allocate)
{
    const OpenInput input(path);
    if (input.file == kNoFile) throw ConversionFailure(systemReason("cannot open input file"));
    FileShape shape;
    if (!describeFile(input.file, shape)) throw ConversionFailure(systemReason("cannot read input file"));

    if (!shape.regular) {
        std::string collected;
        char piece[65536];
        while (const std::size_t got = readPiece(input.file, piece, sizeof piece)) collected.append(piece, got);
        std::memcpy(allocate(collected.size()), collected.data(), collected.size());
        return collected.size();
    }

    const auto expected = static_cast<std::size_t>(shape.size);
    char* block = allocate(expected);
    std::size_t size = 0;
    // A read may give less than asked: with 10 bytes expected and 4 read, the next one asks for 6
    // at block + 4. Bytes past the expected size are not read.
    while (size < expected) {
        const std::size_t got = readPiece(input.file, block + size, expected - size);
        if (got == 0) break;  // the file shrank meanwhile
        size += got;
    }
    return size;
}
