/*
 * Checks that reading a whole file gives back exactly its bytes, from regular files, an empty one
 * and a pipe, and that failures carry the expected text.
 */
#include "common/whole_file.h"
#include "failure_reason.h"
#include "platform_differences.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "pipe_feeder.h"
#endif

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::filesystem::path& path)
{
    std::string text;
    // The callback takes data() only after resizing, since growing can move the buffer; the outer
    // resize then cuts the text to the count returned.
    text.resize(readWholeFile(path, [&](std::size_t size) {
        text.resize(size);
        return text.data();
    }));
    return text;
}

}  // namespace

TEST(ReadWholeFile, ReadsRegularFilesAndPipesToTheirEnd)
{
    TempDir dir;
    const std::string large(200000, 'x');  // more than one read from a pipe
    writeFile(dir / "regular", "abc");
    EXPECT_EQ(readAll(dir / "regular"), "abc");
    writeFile(dir / "empty", "");
    EXPECT_EQ(readAll(dir / "empty"), "");

    SKIP_ON_WINDOWS("FIFOs");
#ifndef _WIN32
    PipeFeeder pipe(dir / "pipe", large);
    EXPECT_EQ(readAll(dir / "pipe"), large);
    EXPECT_EQ(pipe.finish(), "");
#endif
}

TEST(ReadWholeFile, ReportsAnInputThatCannotBeOpened)
{
    TempDir dir;
    EXPECT_EQ(failureOf([&] { readAll(dir / "missing"); }), "cannot open input file: No such file or directory");
    fs::create_directories(dir / "folder");
    // A folder is reported as a failed read, unlike the missing file's failed open.
    EXPECT_EQ(failureOf([&] { readAll(dir / "folder"); }), "cannot read input file: Is a directory");
}
