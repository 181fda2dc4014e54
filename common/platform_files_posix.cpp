/*
 * Wraps POSIX calls for looking at, reading, writing and replacing files, and for cleaning up on
 * an interrupt. Most failures are a false, -1 or empty result with the reason left in errno, which
 * lastSystemError turns into words, so nothing that may change errno should run in between. Output
 * meant to replace a file goes through createTemporaryBeside, writeAll, nameTemporary,
 * closeBeforeReplacing and replaceWithTemporary, in that order: naming needs the open descriptor,
 * and the rename needs a name. The interrupt part shares one cleanup pointer between
 * installInterruptCleanup and the signal handler, while an InterruptsHeld delays delivery during
 * its lifetime.
 */
#include "common/platform_files.h"

#include "common/temporary_name.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

std::string lastSystemError()
{
    return std::strerror(errno);
}

NativeFile openForReading(const fs::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

NativeFile standardInputFile()
{
    return STDIN_FILENO;
}

NativeFile standardOutputFile()
{
    return STDOUT_FILENO;
}

bool describeFile(NativeFile file, FileShape& shape)
{
    struct stat status {};
    if (::fstat(static_cast<int>(file), &status) != 0) return false;
    shape.regular = S_ISREG(status.st_mode);
    // For a pipe or a device st_size is no count of the bytes to come, so such a file is given
    // size 0.
    shape.size = shape.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

std::ptrdiff_t readSome(NativeFile file, char* into, std::size_t room)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), into, room);
        // A signal that arrives before any byte is read gives EINTR, which is no failure, so the
        // read is repeated. Zero means the end of the input, -1 a real error.
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool writeAll(NativeFile file, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(file), bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take less than it was offered: of 10 bytes with 4 taken, the next round
        // offers the remaining 6 from where it stopped.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool closeFile(NativeFile file)
{
    // close() can report a write error that the system held back until now, so the result matters
    // after writing.
    return ::close(static_cast<int>(file)) == 0;
}

std::optional<FileIdentity> fileIdentityOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    // Device and inode together identify a file, so two hard links, or a symbolic link and its
    // target, give equal identities.
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool isRegularFile(const fs::path& path)
{
    struct stat existing {};
    return ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
}

bool isWrittenInPlace(const fs::path& path)
{
    struct stat existing {};
    // True for something like /dev/null or a named pipe, where a rename would put a regular file
    // in its place instead of writing into it. A missing path gives false.
    return ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
}

NativeFile openInPlaceForWriting(const fs::path& path)
{
    // Without O_CREAT a path that has vanished since it was examined fails here instead of
    // becoming a new regular file.
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

namespace {

// A failed stat() as a path's status: a name that leads nowhere is missing.
PathStatus statusAfterFailure()
{
    // ENOTDIR means that a part before the last is no folder, as in "a.txt/b" where a.txt is a
    // file.
    if (errno == ENOENT || errno == ENOTDIR) return {PathStatus::Missing, {}};
    return {PathStatus::Unexaminable, lastSystemError()};
}

PathStatus statusFrom(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) return {PathStatus::Directory, {}};
    return {S_ISREG(status.st_mode) ? PathStatus::RegularFile : PathStatus::OtherFile, {}};
}

}  // namespace

PathStatus statusOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return statusAfterFailure();
    return statusFrom(status);
}

bool listFolder(const fs::path& folder, std::vector<FolderEntry>& entries)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return false;
    const int folderDescriptor = ::dirfd(listing);
    for (;;) {
        // readdir() returns null both at the end and on failure, and only a failure sets errno, so
        // it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        // Flag 0 follows links, so the status is that of the link's target; a dangling link is
        // still listed, as Missing.
        const bool known = ::fstatat(folderDescriptor, entry->d_name, &status, 0) == 0;
        entries.push_back({fs::path(name), known ? statusFrom(status) : statusAfterFailure(), false});
        if (entry->d_type == DT_LNK) {
            entries.back().isLink = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            // Some file systems do not tell the type in d_type; then the entry itself is examined
            // without following it.
            struct stat itself {};
            entries.back().isLink = ::fstatat(folderDescriptor, entry->d_name, &itself, AT_SYMLINK_NOFOLLOW) == 0 &&
                                    S_ISLNK(itself.st_mode);
        }
    }
    // Kept across closedir(), which may change errno. Entries read before a failure stay in the
    // list.
    const int error = errno;
    ::closedir(listing);
    errno = error;
    return error == 0;
}

fs::path systemFilePath(const fs::path& path)
{
    return path;
}

namespace {

mode_t plainCreationMode()
{
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~mask;
}

fs::path folderOf(const fs::path& target)
{
    fs::path directory = target.parent_path();
    // A bare "out.txt" has an empty parent, which open() would refuse; "." names the same folder.
    return directory.empty() ? fs::path(".") : directory;
}

// A file without a name in `directory`, where the file system has them;
// kNoFile with errno EOPNOTSUPP where it has not, or where this process
// could not name it later (no /proc to link it through).
int createUnnamedFile(const fs::path& directory, mode_t mode)
{
#ifdef O_TMPFILE
    static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
    if (!nameable) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int descriptor = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Older kernels and some file systems refuse the flag in these ways.
    if (descriptor < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
    return descriptor;
#else
    (void)directory;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int createNamedFile(const fs::path& directory, fs::path& name)
{
    const std::string pattern = (directory / ".kelp-XXXXXX").native();
    std::vector<char> chosen(pattern.begin(), pattern.end());
    chosen.push_back('\0');
    const int descriptor = ::mkstemp(chosen.data());
    // mkstemp() has replaced the X's in the buffer, so only now is the real name known.
    if (descriptor >= 0) name = chosen.data();
    return descriptor;
}

// Links the open file `descriptor` under `name`: directly where this
// process may (AT_EMPTY_PATH needs a privilege), otherwise through its
// entry in /proc.
bool linkOpenFile(int descriptor, const fs::path& name)
{
#ifdef AT_EMPTY_PATH
    if (::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    // These two errors can mean that the privilege is missing, so /proc is tried. Any other, such
    // as EEXIST, goes back to nameTemporary, which then picks another name.
    if (errno != ENOENT && errno != EPERM) return false;
#endif
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    // The /proc entry is itself a link; AT_SYMLINK_FOLLOW makes linkat() link the open file behind
    // it.
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

bool createTemporaryBeside(const fs::path& target, TemporaryFile& temporary)
{
    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0;
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
    const mode_t mode = replaces ? (existing.st_mode & 07777u) : plainCreationMode();
    // The temporary is made in the target's own folder because rename() cannot cross file systems.
    const fs::path directory = folderOf(target);
    fs::path name;
    int descriptor = createUnnamedFile(directory, mode);
    if (descriptor < 0 && errno == EOPNOTSUPP) descriptor = createNamedFile(directory, name);
    if (descriptor < 0) return false;
    // Set whatever the umask: an existing target's mode is kept as it is.
    if (::fchmod(descriptor, mode) != 0) {
        const int error = errno;
        ::close(descriptor);
        // An unnamed file vanishes with its descriptor; only one from createNamedFile has to be
        // removed.
        if (!name.empty()) ::unlink(name.c_str());
        errno = error;
        return false;
    }
    temporary = {descriptor, name};
    return true;
}

bool nameTemporary(TemporaryFile& temporary, const fs::path& target)
{
    if (!temporary.path.empty()) return true;
    const fs::path directory = folderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = directory / temporaryFileName();
        if (linkOpenFile(static_cast<int>(temporary.file), candidate)) {
            temporary.path = candidate;
            return true;
        }
        // Only a name already taken is worth another attempt; after 100 of them the errno left is
        // EEXIST.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool flushFile(NativeFile)
{
    return true;  // the rename orders what the kernel writes out
}

bool closeBeforeReplacing(TemporaryFile& temporary)
{
    const NativeFile file = temporary.file;
    // Cleared even if the close fails, so that the number, which the system may reuse, is not
    // closed a second time.
    temporary.file = kNoFile;
    return closeFile(file);
}

// Only EACCES refuses here: a target that does not exist yet gives ENOENT and goes on to the
// rename.
bool replaceWithTemporary(TemporaryFile& temporary, const fs::path& target)
{
    // A rename would replace a file that its owner made read-only as
    // readily as any other (only the folder's write access counts); a file
    // that this user may not write is refused, as writing into it would be
    // and as Windows does.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) return false;
    return ::rename(temporary.path.c_str(), target.c_str()) == 0;
}

void removeFileNow(const char* path) noexcept
{
    ::unlink(path);
}

namespace {

// The position in this array is the signal's bit in heldBefore_: SIGHUP, at index 2, is 1u << 2 =
// 4. Constructor and destructor both rely on it.
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Runs inside a signal handler, so it may call only what is allowed there: no allocation and no
// locks.
void (*interruptCleanup)() noexcept = nullptr;

extern "C" void cleanUpAndStop(int signalNumber)
{
    if (interruptCleanup) interruptCleanup();
    // With the default action back, the raised signal ends the process as if it had never been
    // caught, so the parent sees which signal it was. It stays blocked until this handler returns
    // and takes effect then.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

InterruptsHeld::InterruptsHeld() noexcept
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : kInterruptSignals) sigaddset(&signals, signalNumber);
    sigset_t before;
    if (::pthread_sigmask(SIG_BLOCK, &signals, &before) != 0) return;
    for (std::size_t k = 0; k < std::size(kInterruptSignals); ++k) {
        // Remembers what was blocked already, so that an inner holder does not release the signals
        // of an outer one: it finds all four bits set and unblocks nothing.
        if (sigismember(&before, kInterruptSignals[k]) == 1) heldBefore_ |= 1u << k;
    }
}

// An interrupt that came meanwhile is delivered here, its cleanup included.
InterruptsHeld::~InterruptsHeld()
{
    const int savedError = errno;  // a failure being reported keeps its reason
    sigset_t signals;
    sigemptyset(&signals);
    for (std::size_t k = 0; k < std::size(kInterruptSignals); ++k) {
        if ((heldBefore_ & (1u << k)) == 0) sigaddset(&signals, kInterruptSignals[k]);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    errno = savedError;
}

void installInterruptCleanup(void (*cleanup)() noexcept)
{
    // Stored before any handler is installed, so that the first interrupt already finds it.
    interruptCleanup = cleanup;
    for (int signalNumber : kInterruptSignals) {
        struct sigaction action {};
        action.sa_handler = cleanUpAndStop;
        sigemptyset(&action.sa_mask);
        struct sigaction previous {};
        // A signal ignored from the start stays ignored, as SIGHUP is under nohup.
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
}
