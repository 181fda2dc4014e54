#include "whole_file.h"

#include "conversion_failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string systemReason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

struct Descriptor {
    int value;
    ~Descriptor()
    {
        if (value >= 0) ::close(value);
    }
};

// Reads into `into`, retrying when interrupted; 0 at the end of the file.
std::size_t readSome(int descriptor, char* into, std::size_t room)
{
    for (;;) {
        const ssize_t got = ::read(descriptor, into, room);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw ConversionFailure(systemReason("cannot read input file"));
    }
}

}  // namespace

std::size_t readWholeFile(const std::filesystem::path& path, const std::function<char*(std::size_t)>& allocate)
{
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.value < 0) throw ConversionFailure(systemReason("cannot open input file"));
    struct stat status {};
    if (::fstat(file.value, &status) != 0) throw ConversionFailure(systemReason("cannot read input file"));

    if (!S_ISREG(status.st_mode)) {
        std::string collected;
        char piece[65536];
        while (const std::size_t got = readSome(file.value, piece, sizeof piece)) collected.append(piece, got);
        std::memcpy(allocate(collected.size()), collected.data(), collected.size());
        return collected.size();
    }

    const auto expected = static_cast<std::size_t>(status.st_size);
    char* block = allocate(expected);
    std::size_t size = 0;
    while (size < expected) {
        const std::size_t got = readSome(file.value, block + size, expected - size);
        if (got == 0) break;  // the file shrank meanwhile
        size += got;
    }
    return size;
}
