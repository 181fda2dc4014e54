#include "decompile_scene.h"

#include "atomic_output.h"
#include "conversion_failure.h"
#include "scene_document.h"
#include "text_sink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct FileDescriptor {
    int value;
    ~FileDescriptor() { ::close(value); }
};

std::string systemReason(std::string_view what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// Reads into `buffer`, retrying when interrupted; 0 at the end of the file.
std::size_t readSome(int descriptor, void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw ConversionFailure(systemReason("cannot read input file", errno));
    }
}

// The whole input in memory; the records are then read by offset. A regular
// file is read into a buffer of exactly its size; anything that reads on
// past that (a growing file, a pipe) is appended piece by piece.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path)
{
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.value < 0) throw ConversionFailure(systemReason("cannot open input file", errno));
    struct stat status {};
    if (::fstat(file.value, &status) != 0) throw ConversionFailure(systemReason("cannot read input file", errno));

    std::vector<std::uint8_t> bytes(S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0);
    std::size_t size = 0;
    while (size < bytes.size()) {
        const std::size_t got = readSome(file.value, bytes.data() + size, bytes.size() - size);
        if (got == 0) break;
        size += got;
    }
    bytes.resize(size);
    if (size < static_cast<std::size_t>(status.st_size)) return bytes;  // the file shrank while read
    std::uint8_t piece[65536];
    while (const std::size_t got = readSome(file.value, piece, sizeof piece)) bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
}

}  // namespace

std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module)
{
    TextSink sink(documentSizeLimit(sceneFile.size()));
    printSceneDocument(sceneFile, module, sink);
    sink.finish();
    return sink.takeText();
}

void decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                    const GameModule& module)
{
    const std::vector<std::uint8_t> sceneFile = readWholeFile(input);
    AtomicOutputFile file(output);
    TextSink sink(documentSizeLimit(sceneFile.size()), file);
    const SceneVersion version = printSceneDocument(sceneFile, module, sink);
    sink.finish();
    file.commit();
    if (version == SceneVersion::None) {
        std::cerr << "Kelpdump: " << input.string() << ": warning: not a recognised scene file; wrote an UNKNOWN document\n";
    }
}
