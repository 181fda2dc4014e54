#pragma once

#include "common/conversion_options.h"
#include "common/existing_file_comparison.h"
#include "common/platform_files.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// An output file that appears complete or not at all. Bytes go into a
// temporary file beside the target; commit() renames it over the target
// once everything was written without error. Destroying an uncommitted
// file removes the temporary, so a failed or interrupted conversion never
// leaves a truncated output nor destroys an existing one. Where the system
// allows, a process killed outright leaves no temporary either: on Linux
// the temporary has no name until commit() (O_TMPFILE), on Windows it is
// marked for deletion when its handle closes until commit().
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
// The target "-" is standard output: the bytes are held in memory and
// written there whole, in binary form, at commit(), so that a failed
// conversion writes nothing at all.
//
// What the conversion's options change:
// - keepDifferingOutput: a target that is an existing regular file (links
//   followed) is compared with the bytes as they are written, reading it
//   alongside in pieces of bounded size. When they differ, commit() leaves
//   the file as it is, byte for byte, and raises ExistingOutputKept with the
//   target as given; when they are the same, it is replaced as usual. A file
//   that cannot be read for the comparison is not replaced either. Devices,
//   FIFOs and standard output are never compared.
// - writeOutput false (-check): nothing is created or written, not even a
//   temporary, and nothing goes to standard output; the comparison is still
//   made, and commit() fails where a written run would keep the file.
//
// Every failure raises ConversionFailure with the reason.
class AtomicOutputFile {
public:
    AtomicOutputFile(const std::filesystem::path& target, const ConversionOptions& options);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    void write(const void* data, std::size_t size);
    void commit();

    const std::filesystem::path& targetPath() const { return target_; }

private:
    enum class Destination {
        Temporary,       // a temporary beside the target, renamed over it
        InPlace,         // straight into a device or FIFO
        StandardOutput,  // held in memory until commit()
        Nowhere,         // -check
    };

    void openInPlace();
    void createTemporary();
    // Names the complete temporary, if it has no name, and enters it into
    // the table of pending temporaries.
    void nameCompleteTemporary();
    // Raises the failure of a comparison whose existing file is kept.
    void keepDifferingExistingFile();
    void commitTemporary();
    void discard() noexcept;

    std::filesystem::path given_;      // the target as given, for what is said about the existing file
    std::filesystem::path target_;     // the file finally replaced (symbolic links resolved)
    TemporaryFile temporary_;          // where the bytes go until commit()
    Destination destination_ = Destination::Temporary;
    NativeFile file_ = kNoFile;        // InPlace
    int pendingSlot_ = -1;  // in the table of pending temporaries
    std::string held_;      // the bytes for standard output
    std::optional<ExistingFileComparison> comparison_;
    bool committed_ = false;
};
