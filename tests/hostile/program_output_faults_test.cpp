// The output faults end to end through Kelpdump and Kelppack: the exit
// status, the one line on standard error, and the existing output intact.

#include "hostile_inputs.h"
#include "program_run.h"
#include "temp_dir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// Runs `program` with the option "i" and, unless `output` is empty, "o".
// The inputs' warnings (Kelpdump's input names accessors its table lacks)
// are not wanted here, and an existing output that differs is replaced:
// these faults are about writing it.
ProgramRun runProgram(const std::string& program, const fs::path& input, const fs::path& output)
{
    std::vector<std::string> arguments = {"-q", "-force", "-i", input.string()};
    if (!output.empty()) arguments.insert(arguments.end(), {"-o", output.string()});
    return runProgramIn({}, program, arguments);
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Each program with an input it converts and the name of its output.
struct Tool {
    std::string name;
    std::string program;
    std::string inputName;
    std::string outputName;  // the input's name with the output extension
    std::string input;  // large enough not to fit the small file system below
};

std::vector<Tool> tools()
{
    const std::vector<std::uint8_t> scene = sharedLongStringFile(SceneVersion::FIFA2004, 200, 1000, 'x');
    return {
        {"Kelpdump", KELPDUMP_PROGRAM, "in.cs", "in.xml", std::string(scene.begin(), scene.end())},
        {"Kelppack", KELPPACK_PROGRAM, "in.xml", "in.cs", manyTinyElementsDocument(20000)},
    };
}

// The single line a failed file gets: "<Program>: <input path>: <reason>".
void expectFailureLine(const ProgramRun& run, const Tool& tool, const fs::path& input, std::string_view reasonPart)
{
    EXPECT_EQ(run.status, 1);
    const std::string prefix = tool.name + ": " + input.string() + ": ";
    EXPECT_EQ(run.standardError.rfind(prefix, 0), 0u) << run.standardError;
    EXPECT_TRUE(contains(run.standardError, reasonPart)) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
}

// The output beside the input (no "o") is a directory already.
TEST(ProgramOutputFaults, AnOutputThatIsADirectoryFailsAndStaysIntact)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        TempDir dir;
        writeFile(dir / tool.inputName, tool.input);
        fs::create_directories(dir / tool.outputName);
        writeFile(dir / tool.outputName / "inside", "kept");
        const ProgramRun result = runProgram(tool.program, dir / tool.inputName, {});
        expectFailureLine(result, tool, dir / tool.inputName, "output");
        EXPECT_EQ(readFile(dir / tool.outputName / "inside"), "kept");
        EXPECT_EQ(namesIn(dir.path()), sorted({tool.inputName, tool.outputName}));
        EXPECT_EQ(namesIn(dir / tool.outputName), std::vector<std::string>{"inside"});
    }
}

// The program runs as a user without privileges, from a copy beside its
// input: the build tree may lie in a folder that only its owner can enter.
TEST(ProgramOutputFaults, AFolderWithoutWritePermissionFailsAndKeepsTheOutput)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        TempDir dir;
        fs::permissions(dir.path(), fs::perms(0755));
        const fs::path program = dir / tool.name;
        fs::copy_file(tool.program, program);
        fs::permissions(program, fs::perms(0755));
        writeFile(dir / tool.inputName, tool.input);
        fs::permissions(dir / tool.inputName, fs::perms(0644));
        fs::create_directories(dir / "locked");
        writeFile(dir / "locked" / tool.outputName, "kept");
        fs::permissions(dir / "locked" / tool.outputName, fs::perms(0644));
        fs::permissions(dir / "locked", fs::perms(0555));
        const UnprivilegedResult result = runUnprivileged(
            {{program, X_OK}, {dir / tool.inputName, R_OK}, {dir / "locked" / tool.outputName, R_OK},
             {dir / "locked", W_OK, false}},
            [&]() -> std::string {
                const ProgramRun run =
                    runProgram(program.string(), dir / tool.inputName, dir / "locked" / tool.outputName);
                if (run.status == 1 && contains(run.standardError, "Permission denied")) return "";
                return "the run did not fail with exit 1 and Permission denied: exit " + std::to_string(run.status) +
                       ", " + run.standardError;
            });
        if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
        EXPECT_EQ(result.failure, "");
        EXPECT_EQ(readFile(dir / "locked" / tool.outputName), "kept");
        EXPECT_EQ(namesIn(dir / "locked"), std::vector<std::string>{tool.outputName});
    }
}

TEST(ProgramOutputFaults, AFullDiskFailsAndKeepsTheOutput)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        TempDir dir;
        writeFile(dir / tool.inputName, tool.input);
        fs::create_directories(dir / "small");
        if (::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a 64 KiB tmpfs on " << (dir / "small").string() << ": "
                         << std::strerror(errno) << " (mounting needs root)";
        }
        writeFile(dir / "small" / tool.outputName, "kept");
        const ProgramRun result = runProgram(tool.program, dir / tool.inputName, dir / "small" / tool.outputName);
        const std::string kept = readFile(dir / "small" / tool.outputName);
        const std::vector<std::string> left = namesIn(dir / "small");
        ::umount((dir / "small").c_str());
        expectFailureLine(result, tool, dir / tool.inputName, "No space left on device");
        EXPECT_EQ(kept, "kept");
        EXPECT_EQ(left, std::vector<std::string>{tool.outputName});
    }
}

TEST(ProgramOutputFaults, AnOutputThatIsASymbolicLinkIsWrittenThrough)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        TempDir dir;
        writeFile(dir / tool.inputName, tool.input);
        writeFile(dir / "target", "old");
        fs::create_symlink(dir / "target", dir / tool.outputName);
        const ProgramRun result = runProgram(tool.program, dir / tool.inputName, dir / tool.outputName);
        EXPECT_EQ(result.status, 0) << result.standardError;
        EXPECT_TRUE(fs::is_symlink(dir / tool.outputName));
        EXPECT_GT(fs::file_size(dir / "target"), 1000u);
        EXPECT_EQ(namesIn(dir.path()), sorted({tool.inputName, tool.outputName, "target"}));
    }
}

}  // namespace
