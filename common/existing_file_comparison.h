#pragma once

#include "common/platform_files.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

// Compares the bytes of a new output, as they are written, with those of
// the existing file the output would replace. The existing file is read
// alongside in pieces of kPieceSize bytes, so that memory stays the same
// whatever the size of either file; once a byte differs, nothing more is
// read. The existing file is only ever read.
class ExistingFileComparison {
public:
    static constexpr std::size_t kPieceSize = std::size_t{64} << 10;

    enum class Outcome {
        Same,        // the existing file holds exactly the bytes compared
        Differs,     // a byte differs, or the lengths do
        Unreadable,  // the existing file could not be opened or read; see unreadableReason()
    };

    // Opens `existing` for reading.
    explicit ExistingFileComparison(const std::filesystem::path& existing);
    ~ExistingFileComparison();
    ExistingFileComparison(const ExistingFileComparison&) = delete;
    ExistingFileComparison& operator=(const ExistingFileComparison&) = delete;

    // The next bytes of the new output.
    void compare(const char* bytes, std::size_t size);

    // After the last bytes of the new output: how the two files compare.
    // Closes the existing file.
    Outcome finish();

    // The system's reason when the outcome is Unreadable.
    const std::string& unreadableReason() const { return unreadableReason_; }

private:
    bool decided() const { return file_ == kNoFile; }
    // Reads the next piece of the existing file; false at its end or when
    // it cannot be read.
    bool readPiece();
    void settle(Outcome outcome);

    NativeFile file_ = kNoFile;  // open until the outcome is decided
    std::unique_ptr<char[]> piece_;
    std::size_t pieceLength_ = 0;  // bytes of the existing file in piece_
    std::size_t matched_ = 0;      // of those, the ones already compared
    Outcome outcome_ = Outcome::Same;
    std::string unreadableReason_;
};
