#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/platform_files.h"
#include "common/platform_text.h"
#include "failure_reason.h"
#include "platform_differences.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include "unprivileged.h"

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

void writeAtomically(const fs::path& target, const std::string& text, const ConversionOptions& options = {})
{
    AtomicOutputFile file(target, options);
    file.write(text.data(), text.size());
    file.commit();
}

#ifndef _WIN32
unsigned modeOf(const fs::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777u;
}
#endif

}  // namespace

TEST(AtomicOutput, CreatesTheFileWithPlainPermissions)
{
    SKIP_ON_WINDOWS("file modes");
#ifndef _WIN32
    TempDir dir;
    const mode_t previous = ::umask(022);
    writeAtomically(dir / "new.xml", "text");
    ::umask(previous);
    EXPECT_EQ(readFile(dir / "new.xml"), "text");
    EXPECT_EQ(modeOf(dir / "new.xml"), 0644u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.xml"}));
#endif
}

TEST(AtomicOutput, ReplacingKeepsTheModeOfTheExistingFile)
{
    SKIP_ON_WINDOWS("file modes");
#ifndef _WIN32
    TempDir dir;
    writeFile(dir / "old.xml", "old");
    fs::permissions(dir / "old.xml", fs::perms(0640));
    writeAtomically(dir / "old.xml", "new");
    EXPECT_EQ(readFile(dir / "old.xml"), "new");
    EXPECT_EQ(modeOf(dir / "old.xml"), 0640u);
#endif
}

TEST(AtomicOutput, AnUncommittedFileLeavesTheOldOutputAndNoTemporary)
{
    TempDir dir;
    writeFile(dir / "out.cs", "previous");
    {
        AtomicOutputFile file(dir / "out.cs", {});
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
    std::error_code linkError;
    fs::create_symlink("real/target.xml", dir / "link.xml", linkError);
    if (linkError) GTEST_SKIP() << "symbolic links cannot be made here: " << linkError.message();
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
    SKIP_ON_WINDOWS("signals (its console interrupts are tested on their own)");
#ifndef _WIN32
    TempDir dir;
    writeFile(dir / "out.xml", "previous");
    for (int signalNumber : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicOutputFile file(dir / "out.xml", {});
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
#endif
}

TEST(AtomicOutput, WritesIntoADeviceWithoutReplacingIt)
{
#ifdef _WIN32
    writeAtomically("NUL", "discarded");
    EXPECT_FALSE(fs::is_regular_file("NUL"));
#else
    writeAtomically("/dev/null", "discarded");
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
#endif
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

#ifndef _WIN32
namespace {

// As a user without privileges, writes over `folder`/out.xml, which holds
// "kept", with the folder and the file in the modes given: the write must
// fail with "<failure> <path>: Permission denied" and leave the folder as
// it was. `needs` is what the user must reach, or must be kept from, for
// the case to mean anything.
void expectRefusedAndKept(const fs::path& folder, fs::perms folderMode, fs::perms fileMode,
                          const std::string& failure, std::vector<AccessNeed> needs)
{
    const fs::path output = folder / "out.xml";
    writeFile(output, "kept");
    fs::permissions(folder.parent_path(), fs::perms(0755));
    fs::permissions(output, fileMode);
    fs::permissions(folder, folderMode);

    const UnprivilegedResult result = runUnprivileged(std::move(needs), [&]() -> std::string {
        const std::string reason = failureOf([&] { writeAtomically(output, "new"); });
        if (reason != failure + " " + output.string() + ": Permission denied") {
            return "the write did not fail as it should: " + reason;
        }
        return "";
    });
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(readFile(output), "kept");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.xml"}));
}

}  // namespace
#endif

TEST(AtomicOutput, AFolderWithoutWritePermissionFailsAndKeepsTheOutput)
{
    SKIP_ON_WINDOWS("file modes to take a folder's write access away");
#ifndef _WIN32
    TempDir dir;
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    expectRefusedAndKept(locked, fs::perms(0555), fs::perms(0644), "cannot create output file",
                         {{locked / "out.xml", R_OK}, {locked, W_OK, false}});
#endif
}

// A read-only output in a folder that may be written: renaming over it
// would work, but the file is kept as writing into it would keep it.
TEST(AtomicOutput, AReadOnlyOutputFailsAndStaysIntact)
{
    SKIP_ON_WINDOWS("file modes (WindowsOutputs has its read-only case)");
#ifndef _WIN32
    TempDir dir;
    const fs::path open = dir / "open";
    fs::create_directories(open);
    expectRefusedAndKept(open, fs::perms(0777), fs::perms(0444), "cannot replace output file",
                         {{open, W_OK | X_OK}, {open / "out.xml", W_OK, false}});
#endif
}

// A full disk: a tiny tmpfs that cannot hold the new output.
TEST(AtomicOutput, AFullDiskFailsAndKeepsTheOutput)
{
    SKIP_ON_WINDOWS("tmpfs to fill");
#ifndef _WIN32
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
#endif
}

namespace {

constexpr int kNotInterrupted = 3;

// Sends this process the interrupt a user would: SIGINT on POSIX systems,
// Ctrl+C on Windows (in a console of the process's own, so that no other
// process gets the event).
void sendInterrupt()
{
#ifdef _WIN32
    ::FreeConsole();
    ::AllocConsole();
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
#else
    ::raise(SIGINT);
#endif
}

// Waits for a sent interrupt to end the process.
[[noreturn]] void awaitInterrupt()
{
#ifdef _WIN32
    ::Sleep(20000);  // the console handler ends the process meanwhile
#endif
    std::_Exit(kNotInterrupted);
}

[[noreturn]] void interruptThisProcess()
{
    sendInterrupt();
    awaitInterrupt();
}

bool stoppedByInterrupt(int status)
{
#ifdef _WIN32
    // Windows ends the process with STATUS_CONTROL_C_EXIT, wine with 0;
    // either way it did not outlive the interrupt.
    return status != kNotInterrupted;
#else
    return testing::KilledBySignal(SIGINT)(status);
#endif
}

constexpr const char* kInterruptedFolder = "KELP_INTERRUPTED_FOLDER";

void setEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// The folder of an interrupt test. On Windows the death test runs in a new
// process that starts the test over: it writes into the folder of the
// first, handed down through the environment. The first process makes the
// folder (kept in `own`) and calls `prepare` on it.
template <typename Prepare>
fs::path interruptedFolder(std::optional<TempDir>& own, Prepare prepare)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* handedDown = std::getenv(kInterruptedFolder);
    if (handedDown != nullptr && *handedDown != '\0') return handedDown;
    own.emplace();
    setEnvironment(kInterruptedFolder, own->path().string());
    prepare(own->path());
    return own->path();
}

}  // namespace

// Three outputs open at once; the last one is abandoned (its temporary
// removed) before the interrupt, which must still remove the other two.
TEST(AtomicOutputDeathTest, AnInterruptRemovesTheTemporariesOfEveryLiveOutput)
{
    std::optional<TempDir> own;
    const fs::path folder = interruptedFolder(own, [](const fs::path& made) {
        writeFile(made / "first.xml", "first before");
        writeFile(made / "second.cs", "second before");
    });

    EXPECT_EXIT(
        {
            AtomicOutputFile first(folder / "first.xml", {});
            first.write("partial", 7);
            AtomicOutputFile second(folder / "second.cs", {});
            second.write("partial", 7);
            { AtomicOutputFile abandoned(folder / "third.xml", {}); }
            interruptThisProcess();
        },
        stoppedByInterrupt, "");
    setEnvironment(kInterruptedFolder, "");

    EXPECT_EQ(readFile(folder / "first.xml"), "first before");
    EXPECT_EQ(readFile(folder / "second.cs"), "second before");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"first.xml", "second.cs"}));
}

// An interrupt that comes while the creation of a temporary and its entry
// into the cleanup's table are under way waits until both are done.
TEST(AtomicOutputDeathTest, AnInterruptWaitsWhileInterruptsAreHeld)
{
    std::optional<TempDir> own;
    const fs::path folder = interruptedFolder(own, [](const fs::path&) {});

    EXPECT_EXIT(
        {
            AtomicOutputFile output(folder / "out.xml", {});
            {
                const InterruptsHeld held;
                sendInterrupt();
#ifdef _WIN32
                ::Sleep(200);  // the console handler has started and waits
#endif
                writeFile(folder / "done while held", "");
            }
            awaitInterrupt();
        },
        stoppedByInterrupt, "");
    setEnvironment(kInterruptedFolder, "");

    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"done while held"}));
}

namespace {

// Why the file system of `folder` cannot hold a file without a name
// (O_TMPFILE); empty when it can.
std::string unnamedFilesMissingIn(const fs::path& folder)
{
#ifdef _WIN32
    (void)folder;
    return "Windows has no files without a name (a temporary there is named, and marked for deletion; "
           "AtomicOutputDeathTest.AProcessKilledOutrightLeavesNoTemporary shows that it goes)";
#else
    const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe >= 0) {
        ::close(probe);
        return "";
    }
    return "the file system of " + folder.string() + " has no files without a name (O_TMPFILE): " +
           std::strerror(errno);
#endif
}

constexpr int kKilledStatus = 9;

// Ends this process at once, as a kill from outside would: no destructor,
// no handler runs.
[[noreturn]] void killThisProcessOutright()
{
#ifdef _WIN32
    ::TerminateProcess(::GetCurrentProcess(), kKilledStatus);
#else
    ::kill(::getpid(), SIGKILL);
#endif
    std::_Exit(kNotInterrupted);
}

bool killedOutright(int status)
{
#ifdef _WIN32
    return status == kKilledStatus;
#else
    return testing::KilledBySignal(SIGKILL)(status);
#endif
}

}  // namespace

// A replaced and a new output, both being written: neither has a temporary
// that a listing of the folder shows, until each is committed.
TEST(AtomicOutput, AnOutputBeingWrittenHasNoTemporaryByName)
{
    TempDir dir;
    if (const std::string missing = unnamedFilesMissingIn(dir.path()); !missing.empty()) GTEST_SKIP() << missing;
    writeFile(dir / "old.xml", "previous");
    {
        AtomicOutputFile replacing(dir / "old.xml", {});
        replacing.write("replaced", 8);
        AtomicOutputFile fresh(dir / "new.cs", {});
        fresh.write("fresh", 5);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"old.xml"}));
        fresh.commit();
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.cs", "old.xml"}));
        EXPECT_EQ(readFile(dir / "old.xml"), "previous");
        replacing.commit();
    }
    EXPECT_EQ(readFile(dir / "old.xml"), "replaced");
    EXPECT_EQ(readFile(dir / "new.cs"), "fresh");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.cs", "old.xml"}));
}

// A user without privileges cannot link a file by its descriptor alone;
// the unnamed temporary gets its name through /proc then, and the output
// keeps its guarantees.
TEST(AtomicOutput, AnUnprivilegedOutputHasNoTemporaryByNameEither)
{
    SKIP_ON_WINDOWS("users to drop privileges to");
#ifndef _WIN32
    TempDir dir;
    const fs::path folder = dir / "open";
    fs::create_directories(folder);
    if (const std::string missing = unnamedFilesMissingIn(folder); !missing.empty()) GTEST_SKIP() << missing;
    writeFile(folder / "old.xml", "previous");
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    fs::permissions(folder / "old.xml", fs::perms(0666));

    const UnprivilegedResult result = runUnprivileged({{folder, W_OK | X_OK}}, [&]() -> std::string {
        AtomicOutputFile replacing(folder / "old.xml", {});
        replacing.write("replaced", 8);
        AtomicOutputFile fresh(folder / "new.cs", {});
        fresh.write("fresh", 5);
        if (namesIn(folder) != std::vector<std::string>{"old.xml"}) return "a temporary shows while writing";
        replacing.commit();
        fresh.commit();
        return "";
    });
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(readFile(folder / "old.xml"), "replaced");
    EXPECT_EQ(readFile(folder / "new.cs"), "fresh");
    EXPECT_EQ(modeOf(folder / "old.xml"), 0666u);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"new.cs", "old.xml"}));
#endif
}

// A process killed outright while it writes a replaced and a new output
// (Task Manager's End task, kill -9) leaves the folder as it was.
TEST(AtomicOutputDeathTest, AProcessKilledOutrightLeavesNoTemporary)
{
    std::optional<TempDir> own;
    const fs::path folder = interruptedFolder(own, [](const fs::path& made) { writeFile(made / "old.xml", "previous"); });
#ifndef _WIN32
    if (const std::string missing = unnamedFilesMissingIn(folder); !missing.empty()) GTEST_SKIP() << missing;
#endif

    EXPECT_EXIT(
        {
            AtomicOutputFile replacing(folder / "old.xml", {});
            replacing.write("partial", 7);
            AtomicOutputFile fresh(folder / "new.cs", {});
            fresh.write("partial", 7);
            killThisProcessOutright();
        },
        killedOutright, "");
    setEnvironment(kInterruptedFolder, "");

    EXPECT_EQ(readFile(folder / "old.xml"), "previous");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"old.xml"}));
}

namespace {

// Writes `bytes` in pieces of 1000 bytes, so that the comparison with an
// existing file runs across writes, and commits; returns the path that
// ExistingOutputKept names, if commit() raised it.
std::optional<fs::path> keptOutputOf(const fs::path& target, const std::string& bytes,
                                     const ConversionOptions& options)
{
    try {
        AtomicOutputFile file(target, options);
        for (std::size_t at = 0; at < bytes.size(); at += 1000) {
            file.write(bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at));
        }
        file.commit();
    } catch (const ExistingOutputKept& kept) {
        return kept.output;
    }
    return std::nullopt;
}

constexpr std::size_t kPiece = ExistingFileComparison::kPieceSize;

// Two pieces of the comparison and seven bytes more.
std::string outputOfSeveralPieces()
{
    std::string bytes;
    for (std::size_t k = 0; k < 2 * kPiece + 7; ++k) bytes += static_cast<char>('a' + k % 23);
    return bytes;
}

std::string withByteChanged(std::string bytes, std::size_t at)
{
    bytes[at] = '#';
    return bytes;
}

// A time long past, so that a file written again would show it.
fs::file_time_type twoDaysAgo()
{
    return fs::file_time_type::clock::now() - std::chrono::hours(48);
}

}  // namespace

// Every existing output against the new one, with keepDifferingOutput set
// or not, written or under -check. A differing file is kept exactly when
// the flag is set; under -check nothing is ever written; otherwise the new
// output replaces the file.
TEST(AtomicOutput, KeepsAnExistingFileThatDiffersOnlyWhenAsked)
{
    struct Case {
        const char* what;
        std::optional<std::string> existing;  // none: there is no file
        std::string written;
        bool differs;
    };
    const std::string document = "<SceneFile>\n</SceneFile>\n";
    const std::string large = outputOfSeveralPieces();
    const std::string wholePieces = large.substr(0, 2 * kPiece);
    const Case cases[] = {
        {"no existing file", std::nullopt, document, false},
        {"the same bytes", document, document, false},
        {"the same bytes over several pieces", large, large, false},
        {"a shorter file", "<SceneFile>\n</SceneFile>", document, true},
        {"an empty file", "", document, true},
        {"a longer file", document + "<!-- a note -->\n", document, true},
        {"a file one byte longer than two whole pieces", wholePieces + "!", wholePieces, true},
        {"a file where nothing is written", document, "", true},
        {"one byte changed in the middle", "<SceneFile>\n</Scenefile>\n", document, true},
        {"one byte changed beyond the first piece", withByteChanged(large, kPiece + 1), large, true},
        {"the last byte changed", withByteChanged(large, large.size() - 1), large, true},
    };
    for (const Case& test : cases) {
        for (const bool keep : {false, true}) {
            for (const bool check : {false, true}) {
                SCOPED_TRACE(std::string(test.what) + (keep ? ", kept if differing" : ", replaced") +
                             (check ? ", -check" : ", written"));
                TempDir dir;
                const fs::path target = dir / "out.xml";
                fs::file_time_type written{};
                if (test.existing) {
                    writeFile(target, *test.existing);
                    fs::last_write_time(target, twoDaysAgo());
                    written = fs::last_write_time(target);
                }
                const std::optional<fs::path> kept =
                    keptOutputOf(target, test.written, {.writeOutput = !check, .keepDifferingOutput = keep});

                if (keep && test.differs) {
                    EXPECT_EQ(kept, std::optional<fs::path>(target));
                    EXPECT_EQ(readFile(target), *test.existing);
                    EXPECT_EQ(fs::last_write_time(target), written);
                } else {
                    EXPECT_EQ(kept, std::nullopt);
                    if (!check) {
                        EXPECT_EQ(readFile(target), test.written);
                    } else if (test.existing) {
                        EXPECT_EQ(readFile(target), *test.existing);
                    }
                }
                const bool fileThere = test.existing || !check;
                EXPECT_EQ(namesIn(dir.path()), fileThere ? std::vector<std::string>{"out.xml"} : std::vector<std::string>{});
            }
        }
    }
}

TEST(AtomicOutput, ADeviceIsNeverCompared)
{
#ifdef _WIN32
    const fs::path device = "NUL";
#else
    const fs::path device = "/dev/null";
#endif
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "-check" : "written");
        EXPECT_EQ(keptOutputOf(device, "discarded", {.writeOutput = !check, .keepDifferingOutput = true}), std::nullopt);
    }
}

TEST(AtomicOutput, AFifoIsNeverCompared)
{
    SKIP_ON_WINDOWS("FIFOs");
#ifndef _WIN32
    TempDir dir;
    const fs::path fifo = dir / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // Opened first and without waiting, so that the output's own open finds
    // a reader; what the outputs write waits in the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    const ConversionOptions keeping{.keepDifferingOutput = true};
    EXPECT_EQ(keptOutputOf(fifo, "checked ", {.writeOutput = false, .keepDifferingOutput = true}), std::nullopt);
    EXPECT_EQ(keptOutputOf(fifo, "through the pipe", keeping), std::nullopt);
    char received[64];
    const ssize_t got = ::read(reader, received, sizeof received);
    ::close(reader);
    ASSERT_GE(got, 0) << std::strerror(errno);
    EXPECT_EQ(std::string(received, static_cast<std::size_t>(got)), "through the pipe");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"pipe.xml"}));
#endif
}

// The link is named as given; the edited file it names stays as it was,
// and the link stays a link.
TEST(AtomicOutput, AnEditedFileBehindASymbolicLinkIsKept)
{
    TempDir dir;
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / "target.xml";
    writeFile(real, "edited by hand");
    std::error_code linkError;
    fs::create_symlink("real/target.xml", dir / "link.xml", linkError);
    if (linkError) GTEST_SKIP() << "symbolic links cannot be made here: " << linkError.message();
    fs::last_write_time(real, twoDaysAgo());
    const fs::file_time_type written = fs::last_write_time(real);

    const ConversionOptions keeping{.keepDifferingOutput = true};
    EXPECT_EQ(keptOutputOf(dir / "link.xml", "decompiled", keeping), std::optional<fs::path>(dir / "link.xml"));
    EXPECT_EQ(readFile(real), "edited by hand");
    EXPECT_EQ(fs::last_write_time(real), written);
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"target.xml"}));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link.xml", "real"}));

    EXPECT_EQ(keptOutputOf(dir / "link.xml", "edited by hand", keeping), std::nullopt);
    EXPECT_EQ(readFile(real), "edited by hand");
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"target.xml"}));
}

// A file this user may write but not read: it cannot be compared, so it
// is not replaced, written or under -check.
TEST(AtomicOutput, AnExistingFileThatCannotBeReadIsNotReplaced)
{
    SKIP_ON_WINDOWS("file modes (WindowsOutputs has its case of a file held open)");
#ifndef _WIN32
    TempDir dir;
    const fs::path folder = dir / "open";
    fs::create_directories(folder);
    const fs::path output = folder / "out.xml";
    writeFile(output, "edited");
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    fs::permissions(output, fs::perms(0222));

    const UnprivilegedResult result =
        runUnprivileged({{folder, W_OK | X_OK}, {output, R_OK, false}}, [&]() -> std::string {
            const std::string expected = "cannot read " + output.string() +
                                         " to compare it with the new output: Permission denied; not replaced; "
                                         "-force replaces it";
            for (const bool check : {false, true}) {
                const std::string reason = failureOf(
                    [&] { writeAtomically(output, "new", {.writeOutput = !check, .keepDifferingOutput = true}); });
                if (reason != expected) return std::string(check ? "-check: " : "written: ") + reason;
            }
            return "";
        });
    fs::permissions(output, fs::perms(0644));
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(readFile(output), "edited");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.xml"}));
#endif
}

namespace {

// While one lives, the process's standard output is `replacement` (which
// it closes at the end): descriptor 1 on POSIX systems, the standard output
// handle on Windows.
class StandardOutputReplaced {
public:
    explicit StandardOutputReplaced(NativeFile replacement) : replacement_(replacement)
    {
        std::fflush(stdout);
#ifdef _WIN32
        saved_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
        ::SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(replacement));
#else
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(static_cast<int>(replacement), STDOUT_FILENO);
#endif
    }
    ~StandardOutputReplaced()
    {
#ifdef _WIN32
        ::SetStdHandle(STD_OUTPUT_HANDLE, saved_);
#else
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
#endif
        closeFile(replacement_);
    }
    StandardOutputReplaced(const StandardOutputReplaced&) = delete;
    StandardOutputReplaced& operator=(const StandardOutputReplaced&) = delete;

private:
    NativeFile replacement_;
#ifdef _WIN32
    HANDLE saved_;
#else
    int saved_;
#endif
};

NativeFile createForWriting(const fs::path& path)
{
#ifdef _WIN32
    return reinterpret_cast<NativeFile>(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
}

// The write end of a pipe whose reading end is closed already.
NativeFile pipeWithoutReader()
{
#ifdef _WIN32
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!::CreatePipe(&reading, &writing, nullptr, 0)) return kNoFile;
    ::CloseHandle(reading);
    return reinterpret_cast<NativeFile>(writing);
#else
    int ends[2];
    if (::pipe(ends) != 0) return kNoFile;
    ::close(ends[0]);
    return ends[1];
#endif
}

class CurrentFolderSetTo {
public:
    explicit CurrentFolderSetTo(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolderSetTo() { fs::current_path(before_); }
    CurrentFolderSetTo(const CurrentFolderSetTo&) = delete;
    CurrentFolderSetTo& operator=(const CurrentFolderSetTo&) = delete;

private:
    fs::path before_;
};

}  // namespace

// "-" is standard output: the bytes arrive there whole at commit() (in
// binary form: line ends as written), an uncommitted output and -check
// send nothing, and a file named "-" in the current folder is neither
// compared nor touched.
TEST(AtomicOutput, StandardOutputGetsTheBytesWholeAtCommitOnly)
{
    TempDir dir;
    writeFile(dir / "-", "a file named -");
    const fs::path received = dir / "stdout.bin";
    std::string beforeCommit;
    {
        const CurrentFolderSetTo inDir(dir.path());
        const NativeFile file = createForWriting(received);
        ASSERT_NE(file, kNoFile) << lastSystemError();
        const StandardOutputReplaced replaced(file);
        {
            AtomicOutputFile output("-", {.keepDifferingOutput = true});
            output.write("<SceneFile>\n", 12);
            output.write("</SceneFile>\n", 13);
            beforeCommit = readFile(received);
            output.commit();
        }
        {
            AtomicOutputFile failed("-", {});
            failed.write("lost", 4);
        }
        writeAtomically("-", "checked", {.writeOutput = false, .keepDifferingOutput = true});
    }
    EXPECT_EQ(beforeCommit, "");
    EXPECT_EQ(readFile(received), "<SceneFile>\n</SceneFile>\n");
    EXPECT_EQ(readFile(dir / "-"), "a file named -");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"-", "stdout.bin"}));
}

TEST(AtomicOutput, AClosedPipeOnStandardOutputFailsWithTheReason)
{
#ifndef _WIN32
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
#endif
    const NativeFile pipe = pipeWithoutReader();
    ASSERT_NE(pipe, kNoFile) << lastSystemError();
    std::string reason;
    {
        const StandardOutputReplaced replaced(pipe);
        reason = failureOf([] { writeAtomically("-", "<SceneFile/>\n"); });
    }
#ifdef _WIN32
    // In the system's words, whatever its language.
    EXPECT_EQ(reason.rfind("cannot write to standard output: ", 0), 0u) << reason;
    EXPECT_GT(reason.size(), std::string_view("cannot write to standard output: ").size()) << reason;
#else
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(reason, "cannot write to standard output: Broken pipe");
#endif
}

#ifdef _WIN32
// Where Windows has rules of its own: a file another program holds open
// (the game), a read-only file, the null device. Each failure gives the
// usual one-line reason and leaves the old output as it was.

// A program that holds the output open without letting it be deleted
// (the game) is named as the reason, whatever else it lets others do.
TEST(WindowsOutputs, AnOutputHeldOpenByAnotherProgramFailsAndSaysSo)
{
    struct Holder {
        const char* what;
        DWORD access;
        DWORD sharing;
    };
    const Holder holders[] = {
        {"a reader that lets others only read", GENERIC_READ, FILE_SHARE_READ},
        {"a writer that lets others read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"a reader that lets no one in", GENERIC_READ, 0},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.what);
        TempDir dir;
        const fs::path target = dir / "held.xml";
        writeFile(target, "in use");
        const HANDLE held = ::CreateFileW(target.c_str(), holder.access, holder.sharing, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::string reason = failureOf([&] { writeAtomically(target, "new"); });
        ::CloseHandle(held);

        EXPECT_EQ(reason, "cannot replace output file " + utf8Text(target) +
                              ": it is in use by another program (is the game running?)");
        EXPECT_EQ(readFile(target), "in use");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"held.xml"}));
    }
}

TEST(WindowsOutputs, AnOutputHeldOpenByAnotherProgramCannotBeCompared)
{
    TempDir dir;
    const fs::path target = dir / "scene.xml";
    writeFile(target, "edited");
    // A writer that lets no one else read the file.
    const HANDLE holder = ::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string reason =
        failureOf([&] { writeAtomically(target, "new", {.writeOutput = false, .keepDifferingOutput = true}); });
    ::CloseHandle(holder);

    EXPECT_EQ(reason, "cannot read " + utf8Text(target) +
                          " to compare it with the new output: the file is in use by another program; not "
                          "replaced; -force replaces it");
    EXPECT_EQ(readFile(target), "edited");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"scene.xml"}));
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
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"scene.xml"}));
}

TEST(WindowsOutputs, TheNullDeviceTakesAnOutput)
{
    TempDir dir;
    writeAtomically("NUL", "discarded");
    writeAtomically("nul", "discarded");
    EXPECT_TRUE(namesIn(dir.path()).empty());
}
#endif
