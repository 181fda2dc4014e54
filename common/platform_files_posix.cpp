#include "common/platform_files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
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
    shape.size = shape.regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

std::ptrdiff_t readSome(NativeFile file, char* into, std::size_t room)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), into, room);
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
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool closeFile(NativeFile file)
{
    return ::close(static_cast<int>(file)) == 0;
}

std::optional<FileIdentity> fileIdentityOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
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
    return ::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
}

NativeFile openInPlaceForWriting(const fs::path& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

namespace {

mode_t plainCreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~mask;
}

}  // namespace

NativeFile createTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777u) : plainCreationMode();
    fs::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    const std::string pattern = (directory / ".kelp-XXXXXX").native();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) return kNoFile;
    if (::fchmod(descriptor, mode) != 0) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(name.data());
        errno = error;
        return kNoFile;
    }
    temporary = name.data();
    return descriptor;
}

bool flushFile(NativeFile)
{
    return true;  // the rename orders what the kernel writes out
}

bool replaceFile(const fs::path& temporary, const fs::path& target)
{
    // A rename would replace a file that its owner made read-only as
    // readily as any other (only the folder's write access counts); a file
    // that this user may not write is refused, as writing into it would be
    // and as Windows does.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) return false;
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

void removeFileNow(const char* path) noexcept
{
    ::unlink(path);
}

namespace {

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*interruptCleanup)() noexcept = nullptr;

extern "C" void cleanUpAndStop(int signalNumber)
{
    if (interruptCleanup) interruptCleanup();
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
    interruptCleanup = cleanup;
    for (int signalNumber : kInterruptSignals) {
        struct sigaction action {};
        action.sa_handler = cleanUpAndStop;
        sigemptyset(&action.sa_mask);
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
}
