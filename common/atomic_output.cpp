/*
 * Sends the output's bytes to the destination the constructor chose and makes them final in
 * commit(). write() passes each block to the comparison first and then to the destination;
 * commit() settles the comparison before it touches the target. With a temporary, the rest of
 * commit() flushes, names, closes and renames it, in that order. committed_ is set last, so a
 * failure at an earlier step leaves the destructor to call discard(), which closes what is open
 * and removes the temporary.
 */
#include "common/atomic_output.h"

#include "common/conversion_failure.h"
#include "common/pending_temporaries.h"
#include "common/platform_console.h"
#include "common/platform_files.h"
#include "common/platform_text.h"
#include "common/standard_streams.h"

namespace fs = std::filesystem;

namespace {

std::string systemReason(const std::string& what, const fs::path& path)
{
    // Read before anything else, since the calls that build the message may overwrite the system's
    // last error.
    const std::string reason = lastSystemError();
    return what + " " + utf8Text(path) + ": " + reason;
}

// Follows symbolic links (without requiring the final target to exist), so
// that the rename replaces the file a link names instead of the link.
fs::path followLinks(fs::path path)
{
    // Stops after 40 links, so that links naming each other in a circle cannot loop forever.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        fs::path target = fs::read_symlink(path, error);
        if (error) break;
        // A relative link target counts from the link's own directory: out/a.cs linking to b/c.cs
        // gives out/b/c.cs.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(const fs::path& target, const ConversionOptions& options)
    : given_(target), target_(target)
{
    if (isStandardStream(target)) {
        destination_ = options.writeOutput ? Destination::StandardOutput : Destination::Nowhere;
        return;
    }
    if (options.keepDifferingOutput && isRegularFile(target)) comparison_.emplace(target);
    if (!options.writeOutput) {
        destination_ = Destination::Nowhere;
    } else if (isWrittenInPlace(target)) {
        openInPlace();
    } else {
        createTemporary();
    }
}

void AtomicOutputFile::openInPlace()
{
    destination_ = Destination::InPlace;
    file_ = openInPlaceForWriting(target_);
    if (file_ == kNoFile) throw ConversionFailure(systemReason("cannot open output", target_));
}

void AtomicOutputFile::createTemporary()
{
    target_ = followLinks(target_);
    bool created = false;
    {
        // A named temporary is in the table before an interrupt can clean up.
        const InterruptsHeld held;
        created = createTemporaryBeside(target_, temporary_);
        // An unnamed temporary has an empty path and nothing to remove by name, so its entry waits
        // for nameCompleteTemporary().
        if (created && !temporary_.path.empty()) pendingSlot_ = enterPendingTemporary(temporary_.path);
    }
    if (!created) throw ConversionFailure(systemReason("cannot create output file", target_));
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (!committed_) discard();
}

void AtomicOutputFile::discard() noexcept
{
    if (file_ != kNoFile) closeFile(file_);
    file_ = kNoFile;
    if (temporary_.file != kNoFile) closeFile(temporary_.file);
    if (!temporary_.path.empty()) removeFileNow(systemFilePath(temporary_.path).c_str());
    temporary_ = {};
    // Withdrawn only after the removal, so that an interrupt in between still finds the path in
    // the table.
    withdrawPendingTemporary(pendingSlot_);
    pendingSlot_ = -1;
}

void AtomicOutputFile::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // Ahead of the switch, so that -check, whose destination is Nowhere, still compares.
    if (comparison_) comparison_->compare(bytes, size);
    switch (destination_) {
    case Destination::Nowhere:
        return;
    case Destination::StandardOutput:
        held_.append(bytes, size);
        return;
    case Destination::Temporary:
    case Destination::InPlace: {
        const NativeFile into = destination_ == Destination::Temporary ? temporary_.file : file_;
        if (!writeAll(into, bytes, size)) throw ConversionFailure(systemReason("cannot write output file", target_));
        return;
    }
    }
}

void AtomicOutputFile::keepDifferingExistingFile()
{
    const ExistingFileComparison::Outcome outcome = comparison_->finish();
    if (outcome == ExistingFileComparison::Outcome::Same) return;
    // Drops the new output before raising; the destructor's later discard() then finds the handles
    // and the path already cleared.
    discard();
    if (outcome == ExistingFileComparison::Outcome::Unreadable) {
        throw ConversionFailure("cannot read " + utf8Text(given_) + " to compare it with the new output: " +
                                comparison_->unreadableReason() + "; not replaced; -force replaces it");
    }
    throw ExistingOutputKept(given_);
}

void AtomicOutputFile::commit()
{
    if (comparison_) keepDifferingExistingFile();
    switch (destination_) {
    case Destination::Nowhere:
        break;
    case Destination::StandardOutput:
        if (!writeStandardOutput(held_)) {
            throw ConversionFailure("cannot write to standard output: " + lastSystemError());
        }
        held_ = std::string();
        break;
    case Destination::InPlace: {
        const NativeFile file = file_;
        // Cleared before closing: if closeFile() fails, the exception leads to discard(), which
        // must not close the same handle twice.
        file_ = kNoFile;
        if (!closeFile(file)) throw ConversionFailure(systemReason("cannot write output", target_));
        break;
    }
    case Destination::Temporary:
        commitTemporary();
        break;
    }
    committed_ = true;
}

void AtomicOutputFile::nameCompleteTemporary()
{
    const bool unnamed = temporary_.path.empty();
    bool named = false;
    {
        // Named and entered in one step for an interrupt, as at creation.
        const InterruptsHeld held;
        named = nameTemporary(temporary_, target_);
        // A temporary that already had a name was entered at creation; entering it again would
        // overwrite pendingSlot_ and lose the first entry.
        if (named && unnamed) pendingSlot_ = enterPendingTemporary(temporary_.path);
    }
    if (!named) throw ConversionFailure(systemReason("cannot create output file", target_));
}

void AtomicOutputFile::commitTemporary()
{
    if (!flushFile(temporary_.file)) throw ConversionFailure(systemReason("cannot write output file", target_));
    nameCompleteTemporary();
    if (!closeBeforeReplacing(temporary_)) throw ConversionFailure(systemReason("cannot write output file", target_));
    if (!replaceWithTemporary(temporary_, target_)) {
        throw ConversionFailure(systemReason("cannot replace output file", target_));
    }
    // Emptied once the rename has succeeded, so that discard() has nothing to close or remove.
    temporary_ = {};
    withdrawPendingTemporary(pendingSlot_);
    pendingSlot_ = -1;
}
