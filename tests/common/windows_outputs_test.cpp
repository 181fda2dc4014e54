// How outputs fail on Windows where its rules differ from POSIX ones: a
// file another program holds open (the game), a read-only file. Each gives
// the usual one-line reason and leaves the old output as it was.

#include "atomic_output.h"
#include "failure_reason.h"
#include "platform_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

void writeAtomically(const fs::path& target, const std::string& text)
{
    AtomicOutputFile file(target);
    file.write(text.data(), text.size());
    file.commit();
}

std::size_t entriesIn(const fs::path& directory)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

}  // namespace

TEST(WindowsOutputs, AnOutputHeldOpenByAnotherProgramFailsAndStaysIntact)
{
    TempDir dir;
    const fs::path target = dir / "scene.cs";
    writeFile(target, "in use");
    // A reader that lets others read but not replace or delete the file.
    const HANDLE reader = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const std::string reason = failureOf([&] { writeAtomically(target, "new"); });
    ::CloseHandle(reader);

    EXPECT_EQ(reason.rfind("cannot replace output file " + utf8Text(target) + ": ", 0), 0u) << reason;
    EXPECT_EQ(readFile(target), "in use");
    EXPECT_EQ(entriesIn(dir.path()), 1u);  // no temporary left
}

TEST(WindowsOutputs, AReadOnlyOutputFailsAndStaysIntact)
{
    TempDir dir;
    const fs::path target = dir / "scene.xml";
    writeFile(target, "read only");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string reason = failureOf([&] { writeAtomically(target, "new"); });
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(reason, "cannot replace output file " + utf8Text(target) + ": Permission denied");
    EXPECT_EQ(readFile(target), "read only");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(WindowsOutputs, TheNullDeviceTakesAnOutput)
{
    TempDir dir;
    writeAtomically("NUL", "discarded");
    writeAtomically("nul", "discarded");
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}
