/*
 * Walks through the existing file alongside the new bytes until an outcome is settled. compare()
 * uses up piece_ from matched_ to pieceLength_ and has readPiece() refill it; finish() then looks
 * for bytes left over. An open file_ means undecided, so settle() closes it as it records the
 * outcome.
 */
#include "common/existing_file_comparison.h"

#include <algorithm>
#include <cstring>

ExistingFileComparison::ExistingFileComparison(const std::filesystem::path& existing)
    : file_(openForReading(existing))
{
    if (file_ == kNoFile) {
        unreadableReason_ = lastSystemError();
        outcome_ = Outcome::Unreadable;
        return;
    }
    piece_ = std::make_unique_for_overwrite<char[]>(kPieceSize);
}

ExistingFileComparison::~ExistingFileComparison()
{
    if (file_ != kNoFile) closeFile(file_);
}

void ExistingFileComparison::settle(Outcome outcome)
{
    outcome_ = outcome;
    closeFile(file_);
    file_ = kNoFile;
}

bool ExistingFileComparison::readPiece()
{
    const std::ptrdiff_t got = readSome(file_, piece_.get(), kPieceSize);
    if (got < 0) {
        unreadableReason_ = lastSystemError();
        settle(Outcome::Unreadable);
        return false;
    }
    pieceLength_ = static_cast<std::size_t>(got);
    matched_ = 0;
    return got > 0;
}

void ExistingFileComparison::compare(const char* bytes, std::size_t size)
{
    while (size > 0 && !decided()) {
        if (matched_ == pieceLength_ && !readPiece()) {
            // readPiece() also returns false after a read error, but has then settled on
            // Unreadable, which must stand.
            if (!decided()) settle(Outcome::Differs);  // the existing file is shorter
            return;
        }
        // With 65000 of 65536 bytes matched, 1000 new bytes are compared as 536, then 464 from the
        // next piece.
        const std::size_t length = std::min(size, pieceLength_ - matched_);
        if (std::memcmp(bytes, piece_.get() + matched_, length) != 0) {
            settle(Outcome::Differs);
            return;
        }
        matched_ += length;
        bytes += length;
        size -= length;
    }
}

ExistingFileComparison::Outcome ExistingFileComparison::finish()
{
    if (!decided()) {
        // Anything left of the existing file makes it the longer one.
        const bool longer = matched_ < pieceLength_ || readPiece();
        if (!decided()) settle(longer ? Outcome::Differs : Outcome::Same);
    }
    return outcome_;
}
