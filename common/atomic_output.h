#pragma once

#include "common/platform_files.h"

#include <cstddef>
#include <filesystem>
#include <string>

// An output file that appears complete or not at all. Bytes go into a
// temporary file beside the target; commit() renames it over the target
// once everything was written without error. Destroying an uncommitted
// file removes the temporary, so a failed or interrupted conversion never
// leaves a truncated output nor destroys an existing one.
//
// A target that is a symbolic link is written through to the file it names.
// A target that exists and is neither a regular file nor a directory (a
// device such as /dev/null or NUL, a FIFO) cannot be replaced; it is written
// directly instead.
// A run stopped by an interrupt removes the temporaries of all outputs that
// are open at the time.
// A new file gets the permissions a plainly created file would get; an
// existing target keeps its mode.
//
// Every failure raises ConversionFailure with the reason.
class AtomicOutputFile {
public:
    explicit AtomicOutputFile(const std::filesystem::path& target);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    void write(const void* data, std::size_t size);
    void commit();

    const std::filesystem::path& targetPath() const { return target_; }

private:
    void discard() noexcept;

    std::filesystem::path target_;     // the file finally replaced (symbolic links resolved)
    std::filesystem::path temporary_;  // where the bytes go until commit()
    NativeFile file_ = kNoFile;
    int pendingSlot_ = -1;  // in the table of pending temporaries
    bool direct_ = false;  // writing straight into a device or FIFO
    bool committed_ = false;
};
