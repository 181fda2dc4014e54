#include "common/atomic_output.h"

#include "common/conversion_failure.h"
#include "common/pending_temporaries.h"
#include "common/platform_files.h"
#include "common/platform_text.h"

namespace fs = std::filesystem;

namespace {

std::string systemReason(const std::string& what, const fs::path& path)
{
    const std::string reason = lastSystemError();
    return what + " " + utf8Text(path) + ": " + reason;
}

// Follows symbolic links (without requiring the final target to exist), so
// that the rename replaces the file a link names instead of the link.
fs::path followLinks(fs::path path)
{
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(const fs::path& target) : target_(target)
{
    if (isWrittenInPlace(target)) {
        direct_ = true;
        file_ = openInPlaceForWriting(target);
        if (file_ == kNoFile) throw ConversionFailure(systemReason("cannot open output", target));
        return;
    }
    target_ = followLinks(target);
    {
        // The temporary is in the table before an interrupt can clean up.
        const InterruptsHeld held;
        file_ = createTemporaryBeside(target_, temporary_);
        if (file_ != kNoFile) pendingSlot_ = enterPendingTemporary(temporary_);
    }
    if (file_ == kNoFile) throw ConversionFailure(systemReason("cannot create output file", target_));
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (!committed_) discard();
}

void AtomicOutputFile::discard() noexcept
{
    if (file_ != kNoFile) closeFile(file_);
    file_ = kNoFile;
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
    temporary_.clear();
    withdrawPendingTemporary(pendingSlot_);
    pendingSlot_ = -1;
}

void AtomicOutputFile::write(const void* data, std::size_t size)
{
    if (!writeAll(file_, static_cast<const char*>(data), size)) {
        throw ConversionFailure(systemReason("cannot write output file", target_));
    }
}

void AtomicOutputFile::commit()
{
    const NativeFile file = file_;
    file_ = kNoFile;
    if (direct_) {
        if (!closeFile(file)) throw ConversionFailure(systemReason("cannot write output", target_));
        committed_ = true;
        return;
    }
    if (!flushFile(file)) {
        const std::string reason = systemReason("cannot write output file", target_);
        closeFile(file);
        throw ConversionFailure(reason);
    }
    if (!closeFile(file)) throw ConversionFailure(systemReason("cannot write output file", target_));
    if (!replaceFile(temporary_, target_)) throw ConversionFailure(systemReason("cannot replace output file", target_));
    withdrawPendingTemporary(pendingSlot_);
    pendingSlot_ = -1;
    committed_ = true;
}
