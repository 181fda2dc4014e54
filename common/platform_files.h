#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The file operations where POSIX systems and Windows differ, for the input
// reader and the atomic outputs: one implementation per platform
// (platform_files_posix.cpp, platform_files_windows.cpp). Every operation
// that can fail says so in its result; lastSystemError() then gives the
// reason in words.

// An open file: a descriptor on POSIX systems, a HANDLE on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// The reason the last failed operation gave ("No such file or directory",
// "Access is denied"); call it straight after the failure.
std::string lastSystemError();

// Opens a file for reading in binary form: bytes as they are, whatever the
// platform's idea of text.
NativeFile openForReading(const std::filesystem::path& path);

// The process's standard input and output as they are, in binary form (no
// line ends translated); not to be closed.
NativeFile standardInputFile();
NativeFile standardOutputFile();

struct FileShape {
    bool regular = false;    // a file on disk, whose size is known
    std::uint64_t size = 0;  // for a regular file
};
bool describeFile(NativeFile file, FileShape& shape);

// Reads up to `room` bytes; 0 at the end of the file, -1 on failure.
std::ptrdiff_t readSome(NativeFile file, char* into, std::size_t room);

// Writes everything, retrying partial writes.
bool writeAll(NativeFile file, const char* bytes, std::size_t size);

// Closes the file; false when data could not be written out.
bool closeFile(NativeFile file);

// What tells one file from another: two paths name the same file when the
// identities of their files are equal. Sees through what a path cannot
// show, such as symbolic links, hard links and the letter case of a name
// on a file system that ignores it.
struct FileIdentity {
    std::uint64_t volume = 0;  // the device or volume
    std::uint64_t file = 0;    // the file on it
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file that `path` names, links followed; none when
// there is no such file or it cannot be looked at.
std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path);

// True when `path` names a regular file, links followed: a file on disk,
// not a directory, a device (/dev/null, NUL) or a FIFO.
bool isRegularFile(const std::filesystem::path& path);

// True when `path` names something that exists and cannot be replaced by
// renaming onto it, but is written into: a device (/dev/null, NUL) or a
// FIFO.
bool isWrittenInPlace(const std::filesystem::path& path);
NativeFile openInPlaceForWriting(const std::filesystem::path& path);

// What a path names, links followed. A path that cannot be looked at (a
// folder on the way that this user may not enter, a loop of links, a name
// too long) says why.
struct PathStatus {
    enum Kind { Missing, Directory, RegularFile, OtherFile, Unexaminable } kind;
    std::string reason;  // for Unexaminable
};
PathStatus statusOf(const std::filesystem::path& path);

// An entry of a folder: its name there and what it names, links followed;
// whether it is a link itself (a symbolic link, or on Windows any reparse
// point: a junction too).
struct FolderEntry {
    std::filesystem::path name;
    PathStatus status;
    bool isLink = false;
};

// The entries of `folder` but "." and "..", in no particular order; false
// when the folder cannot be listed.
bool listFolder(const std::filesystem::path& folder, std::vector<FolderEntry>& entries);

// `path` as the system's file functions take it whatever its length. On
// Windows, a path whose full form is 248 characters or longer (the classic
// limit of a folder's path; a file's is 260) is given in that full form
// behind the prefix \\?\ (\\?\UNC\ for a network path), which takes paths
// of any length; a shorter one, and one with such a prefix already, stay as
// they are. Elsewhere every path stays as it is.
std::filesystem::path systemFilePath(const std::filesystem::path& path);

// A temporary file that an output is written into, beside its target.
struct TemporaryFile {
    NativeFile file = kNoFile;
    std::filesystem::path path;  // its name; empty while it has none
};

// Creates a new temporary file beside `target` that no one else has opened.
// It gets the permissions of `target` if that exists, otherwise those of a
// plainly created file. A run that ends without completing it, even by a
// hard kill, leaves nothing behind wherever the system allows:
// - Linux: the file has no name until nameTemporary() (O_TMPFILE), where
//   the file system supports that;
// - Windows: the file is marked for deletion when its handle closes until
//   replaceWithTemporary() unmarks it.
// Otherwise it is named at once, ".kelp-" and six more characters (no
// extension, so that a directory run never takes it for an input).
bool createTemporaryBeside(const std::filesystem::path& target, TemporaryFile& temporary);

// Gives a complete temporary that has no name yet a name of that form
// beside `target`; one that has a name keeps it.
bool nameTemporary(TemporaryFile& temporary, const std::filesystem::path& target);

// Makes sure that what was written is on its way to the disk before the
// temporary replaces the target.
bool flushFile(NativeFile file);

// Closes the temporary's file where the rename does not need it (POSIX: a
// failure to write it out shows here, before the target is touched);
// Windows keeps it open, as the rename goes through it.
bool closeBeforeReplacing(TemporaryFile& temporary);

// Moves the named temporary over `target` in one step, and closes its file
// if it is still open: a reader sees the old file or the new one, never a
// mixture. A `target` that this user may not write (a read-only file) is
// not replaced: false, with the reason "Permission denied". On Windows, a
// target that another program holds open gives the reason "it is in use by
// another program (is the game running?)".
bool replaceWithTemporary(TemporaryFile& temporary, const std::filesystem::path& target);

// Removes a file; safe in a signal handler (Windows: in a console handler).
void removeFileNow(const std::filesystem::path::value_type* path) noexcept;

// While one lives, an interrupt waits: it is handled, and its cleanup runs,
// only once the holder ends. Creating a temporary and entering it into the
// table that the cleanup reads is one step for an interrupt this way, so an
// interrupt in between cannot leave the temporary behind. POSIX: the
// interrupt signals are blocked meanwhile; Windows: the console handler
// waits for the holder. Not to be nested.
class InterruptsHeld {
public:
    InterruptsHeld() noexcept;
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    unsigned heldBefore_ = 0;  // POSIX: which of the signals were blocked already
};

// Calls `cleanup` when the run is interrupted (POSIX: SIGINT, SIGTERM,
// SIGHUP, SIGQUIT; Windows: Ctrl+C, Ctrl+Break, the console closing), then
// ends the run as the interrupt would have (on Windows with the status
// STATUS_CONTROL_C_EXIT, whichever the event). An interrupt the caller chose
// to ignore stays ignored. Installed once per process.
void installInterruptCleanup(void (*cleanup)() noexcept);
