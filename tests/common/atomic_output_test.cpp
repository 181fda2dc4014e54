#include "atomic_output.h"
#include "conversion_failure.h"
#include "failure_reason.h"
#include "temp_dir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void writeAtomically(const fs::path& target, const std::string& text)
{
    AtomicOutputFile file(target);
    file.write(text.data(), text.size());
    file.commit();
}

unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777u;
}

}  // namespace

TEST(AtomicOutput, CreatesTheFileWithPlainPermissions)
{
    TempDir dir;
    const mode_t previous = ::umask(022);
    writeAtomically(dir / "new.xml", "text");
    ::umask(previous);
    EXPECT_EQ(readFile(dir / "new.xml"), "text");
    EXPECT_EQ(modeOf(dir / "new.xml"), 0644u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.xml"}));
}

TEST(AtomicOutput, ReplacingKeepsTheModeOfTheExistingFile)
{
    TempDir dir;
    writeFile(dir / "old.xml", "old");
    fs::permissions(dir / "old.xml", fs::perms(0640));
    writeAtomically(dir / "old.xml", "new");
    EXPECT_EQ(readFile(dir / "old.xml"), "new");
    EXPECT_EQ(modeOf(dir / "old.xml"), 0640u);
}

TEST(AtomicOutput, AnUncommittedFileLeavesTheOldOutputAndNoTemporary)
{
    TempDir dir;
    writeFile(dir / "out.cs", "previous");
    {
        AtomicOutputFile file(dir / "out.cs");
        file.write("partial", 7);
    }  // e.g. the conversion failed half-way
    EXPECT_EQ(readFile(dir / "out.cs"), "previous");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"out.cs"}));
}

TEST(AtomicOutput, WritesThroughASymbolicLink)
{
    TempDir dir;
    fs::create_directories(dir / "real");
    writeFile(dir / "real" / "target.xml", "old");
    fs::create_symlink("real/target.xml", dir / "link.xml");
    writeAtomically(dir / "link.xml", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(readFile(dir / "real" / "target.xml"), "new");
    EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"target.xml"}));
}

TEST(AtomicOutput, TakesTheLongestNameTheFileSystemAllows)
{
    TempDir dir;
    const std::string longest(255, 'n');
    writeAtomically(dir / longest, "text");
    EXPECT_EQ(readFile(dir / longest), "text");
}

TEST(AtomicOutput, ARunStoppedBySignalLeavesNoTemporary)
{
    TempDir dir;
    writeFile(dir / "out.xml", "previous");
    for (int signalNumber : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicOutputFile file(dir / "out.xml");
            file.write("partial", 7);
            ::raise(signalNumber);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
        EXPECT_EQ(readFile(dir / "out.xml"), "previous");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"out.xml"}));
    }
}

TEST(AtomicOutput, WritesIntoADeviceWithoutReplacingIt)
{
    writeAtomically("/dev/null", "discarded");
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(AtomicOutput, AnOutputThatIsADirectoryFailsAndStaysIntact)
{
    TempDir dir;
    fs::create_directories(dir / "scene.xml");
    writeFile(dir / "scene.xml" / "inside", "kept");
    const std::string reason = failureOf([&] { writeAtomically(dir / "scene.xml", "text"); });
    EXPECT_NE(reason.find((dir / "scene.xml").string()), std::string::npos) << reason;
    EXPECT_EQ(readFile(dir / "scene.xml" / "inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"scene.xml"}));
}

TEST(AtomicOutput, AMissingDirectoryFailsWithTheReason)
{
    TempDir dir;
    const std::string reason = failureOf([&] { writeAtomically(dir / "no" / "such" / "out.cs", "x"); });
    EXPECT_NE(reason.find("cannot create output file"), std::string::npos) << reason;
    EXPECT_NE(reason.find("No such file or directory"), std::string::npos) << reason;
}

TEST(AtomicOutput, AFolderWithoutWritePermissionFailsAndKeepsTheOutput)
{
    TempDir dir;
    fs::create_directories(dir / "locked");
    writeFile(dir / "locked" / "out.xml", "kept");
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir / "locked" / "out.xml", fs::perms(0644));
    fs::permissions(dir / "locked", fs::perms(0555));

    const UnprivilegedResult result = runUnprivileged(
        {{dir / "locked" / "out.xml", R_OK}, {dir / "locked", W_OK, false}}, [&]() -> std::string {
            const std::string reason = failureOf([&] { writeAtomically(dir / "locked" / "out.xml", "new"); });
            if (reason.find("Permission denied") == std::string::npos) return "the write did not fail with Permission denied: " + reason;
            return "";
        });
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(readFile(dir / "locked" / "out.xml"), "kept");
    EXPECT_EQ(namesIn(dir / "locked"), (std::vector<std::string>{"out.xml"}));
}

// A full disk: a tiny tmpfs that cannot hold the new output.
TEST(AtomicOutput, AFullDiskFailsAndKeepsTheOutput)
{
    TempDir dir;
    fs::create_directories(dir / "small");
    if (::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a 64 KiB tmpfs on " << (dir / "small").string() << ": " << std::strerror(errno)
                     << " (mounting needs root)";
    }
    writeFile(dir / "small" / "out.cs", "kept");
    const std::string large(1 << 20, 'x');
    const std::string reason = failureOf([&] { writeAtomically(dir / "small" / "out.cs", large); });
    EXPECT_EQ(readFile(dir / "small" / "out.cs"), "kept");
    EXPECT_EQ(namesIn(dir / "small"), (std::vector<std::string>{"out.cs"}));
    ::umount((dir / "small").c_str());
    EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
}
