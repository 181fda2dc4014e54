#include "atomic_output.h"

#include "conversion_failure.h"

#include <cerrno>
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

unsigned plainCreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(const fs::path& target) : target_(followLinks(target))
{
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        direct_ = true;
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) throw ConversionFailure(systemReason("cannot open output", target_, errno));
        return;
    }
    mode_ = exists ? (existing.st_mode & 07777u) : plainCreationMode();

    fs::path directory = target_.parent_path();
    if (directory.empty()) directory = ".";
    std::string temporaryName = ".";
    temporaryName += target_.filename().string();
    temporaryName += ".tmp-XXXXXX";
    const std::string pattern = (directory / temporaryName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkstemp(name.data());
    if (descriptor_ < 0) throw ConversionFailure(systemReason("cannot create output file", target_, errno));
    temporary_ = name.data();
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
    committed_ = true;
}
