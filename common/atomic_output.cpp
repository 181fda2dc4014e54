#include "atomic_output.h"

#include "conversion_failure.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string systemReason(const std::string& what, const fs::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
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

// The temporary file being written, so that a run stopped by a signal can
// remove it before it ends: an interrupted conversion leaves nothing behind.
// Conversions run one at a time, so there is at most one.
char pendingTemporary[PATH_MAX + 1];
volatile std::sig_atomic_t hasPendingTemporary = 0;

extern "C" void removePendingTemporaryAndStop(int signalNumber)
{
    if (hasPendingTemporary) ::unlink(pendingTemporary);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void setPendingTemporary(const std::string& path)
{
    static const bool handlersInstalled = [] {
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            struct sigaction action {};
            action.sa_handler = removePendingTemporaryAndStop;
            sigemptyset(&action.sa_mask);
            struct sigaction previous {};
            // A signal the caller chose to ignore stays ignored.
            if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
                ::sigaction(signalNumber, &action, nullptr);
            }
        }
        return true;
    }();
    (void)handlersInstalled;
    hasPendingTemporary = 0;
    if (path.size() < sizeof pendingTemporary) {
        std::memcpy(pendingTemporary, path.c_str(), path.size() + 1);
        hasPendingTemporary = 1;
    }
}

void clearPendingTemporary()
{
    hasPendingTemporary = 0;
}

unsigned plainCreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(const fs::path& target) : target_(target)
{
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        direct_ = true;
        descriptor_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) throw ConversionFailure(systemReason("cannot open output", target, errno));
        return;
    }
    target_ = followLinks(target);
    mode_ = exists ? (existing.st_mode & 07777u) : plainCreationMode();

    // A short name of its own, so that any name the target may have still
    // leaves room for the temporary; the leading dot gives it no extension,
    // so a directory run never takes it for an input.
    fs::path directory = target_.parent_path();
    if (directory.empty()) directory = ".";
    const std::string pattern = (directory / ".kelp-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkstemp(name.data());
    if (descriptor_ < 0) throw ConversionFailure(systemReason("cannot create output file", target_, errno));
    temporary_ = name.data();
    setPendingTemporary(temporary_);
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (!committed_) discard();
}

void AtomicOutputFile::discard() noexcept
{
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    clearPendingTemporary();
}

void AtomicOutputFile::write(const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw ConversionFailure(systemReason("cannot write output file", target_, errno));
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicOutputFile::commit()
{
    if (direct_) {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) throw ConversionFailure(systemReason("cannot write output", target_, errno));
        committed_ = true;
        return;
    }
    if (::fchmod(descriptor_, static_cast<mode_t>(mode_)) != 0) {
        throw ConversionFailure(systemReason("cannot set the permissions of output file", target_, errno));
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw ConversionFailure(systemReason("cannot write output file", target_, errno));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw ConversionFailure(systemReason("cannot replace output file", target_, errno));
    }
    clearPendingTemporary();
    committed_ = true;
}
