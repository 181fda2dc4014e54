#include "atomic_output.h"
#include "conversion_failure.h"
#include "run_conversions.h"
#include "platform_differences.h"
#include "temp_dir.h"
#ifndef _WIN32
#include "unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A converter that copies its input to its output in upper case, through
// the atomic output, and records every call.
struct RecordingConverter {
    std::vector<std::pair<fs::path, fs::path>> calls;

    Converter converter()
    {
        return [this](const fs::path& input, const fs::path& output) {
            calls.emplace_back(input, output);
            if (!fs::exists(input)) throw ConversionFailure("cannot open input file");
            AtomicOutputFile file(output);
            const std::string text = "converted " + readFile(input);
            file.write(text.data(), text.size());
            file.commit();
        };
    }
};

struct RunResult {
    ConversionSummary summary;
    std::string diagnostics;
};

RunResult run(std::vector<const char*> arguments, RecordingConverter& recorder)
{
    arguments.insert(arguments.begin(), "Kelppack");
    const CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data(), {"i", "o"});
    std::ostringstream diagnostics;
    RunResult result;
    result.summary = runConversions(commandLine, ".xml", ".cs", recorder.converter(), "Kelppack", diagnostics);
    result.diagnostics = diagnostics.str();
    return result;
}

std::vector<std::string> sortedNames(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the working directory of the test process as it was.
struct WorkingDirectory {
    explicit WorkingDirectory(const fs::path& path) : saved(fs::current_path()) { fs::current_path(path); }
    ~WorkingDirectory() { fs::current_path(saved); }
    fs::path saved;
};

}  // namespace

TEST(RunConversions, DirectoryModeTakesMatchingRegularFilesOnly)
{
    TempDir dir;
    fs::create_directories(dir / "scenes" / "c.xml");
    fs::create_directories(dir / "scenes" / "sub");
    fs::create_directories(dir / "out");
    writeFile(dir / "scenes" / "a.xml", "a");
    writeFile(dir / "scenes" / "B.XML", "b");
    writeFile(dir / "scenes" / "c.txt", "c");
    writeFile(dir / "scenes" / "d.xml.bak", "d");
    writeFile(dir / "scenes" / ".xml", "hidden");
    writeFile(dir / "scenes" / "e.f.Xml", "e");
    writeFile(dir / "scenes" / "sub" / "x.xml", "x");
    // Where symbolic links cannot be made (Windows without the privilege),
    // the regular files alone are checked.
    std::error_code linkError;
    fs::create_symlink(dir / "scenes" / "a.xml", dir / "scenes" / "link.xml", linkError);
    std::vector<std::string> expected{"B.cs", "a.cs", "e.f.cs", "link.cs"};
    if (linkError) expected.pop_back();

    RecordingConverter recorder;
    const std::string in = (dir / "scenes").string(), out = (dir / "out").string();
    const RunResult result = run({"-i", in.c_str(), "-o", out.c_str()}, recorder);

    EXPECT_EQ(result.summary.converted, expected.size());
    EXPECT_EQ(result.summary.failed, 0u);
    EXPECT_EQ(result.diagnostics, "");
    EXPECT_EQ(sortedNames(dir / "out"), expected);
    EXPECT_EQ(readFile(dir / "out" / "B.cs"), "converted b");
}

TEST(RunConversions, ResolvesOutputsLikeTheDocumentedDefaults)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "existing");
    writeFile(dir / "scenes" / "a.xml", "a");
    writeFile(dir / "single.b.xml", "s");
    writeFile(dir / "noext", "n");

    struct Case {
        std::string input, output;
        fs::path expectedOutput;
    };
    const Case cases[] = {
        // Input directory with an output that does not exist: results go into the input directory.
        {(dir / "scenes").string(), (dir / "missing").string(), dir / "scenes" / "a.cs"},
        // Input file with an output naming an existing directory: result beside the input.
        {(dir / "single.b.xml").string(), (dir / "existing").string(), dir / "single.b.cs"},
        // Input file with an output file name: used unchanged, whatever its extension.
        {(dir / "single.b.xml").string(), (dir / "named.bin").string(), dir / "named.bin"},
        // No extension: the output extension is appended.
        {(dir / "noext").string(), "", dir / "noext.cs"},
    };
    for (const Case& c : cases) {
        RecordingConverter recorder;
        std::vector<const char*> arguments = {"-i", c.input.c_str()};
        if (!c.output.empty()) arguments.insert(arguments.end(), {"-o", c.output.c_str()});
        run(arguments, recorder);
        ASSERT_EQ(recorder.calls.size(), 1u) << c.input;
        EXPECT_EQ(recorder.calls[0].second, c.expectedOutput) << c.input;
        EXPECT_TRUE(fs::exists(c.expectedOutput)) << c.expectedOutput;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(RunConversions, WithoutOptionsConvertsTheWorkingDirectoryInPlace)
{
    TempDir dir;
    writeFile(dir / "one.xml", "1");
    writeFile(dir / "two.XML", "2");
    RecordingConverter recorder;
    {
        WorkingDirectory inside(dir.path());
        EXPECT_EQ(run({}, recorder).summary.converted, 2u);
    }
    EXPECT_EQ(sortedNames(dir.path()), (std::vector<std::string>{"one.cs", "one.xml", "two.XML", "two.cs"}));
}

TEST(RunConversions, ReportsEachFailedFileAndGoesOn)
{
    TempDir dir;
    RecordingConverter recorder;
    const std::string missing = (dir / "missing.xml").string();
    const RunResult result = run({"-i", missing.c_str()}, recorder);
    EXPECT_EQ(result.summary.failed, 1u);
    EXPECT_EQ(result.diagnostics, "Kelppack: " + missing + ": cannot open input file\n");
    EXPECT_FALSE(fs::exists(dir / "missing.cs"));
}

TEST(RunConversions, NeverWritesOverTheInput)
{
    TempDir dir;
    writeFile(dir / "scene.cs", "original");
    RecordingConverter recorder;
    const std::string input = (dir / "scene.cs").string();
    // Without -o, an input that already has the output extension names itself.
    const RunResult implicit = run({"-i", input.c_str()}, recorder);
    // The same file reached through another spelling of its path.
    const std::string sameFile = (dir / "." / "scene.cs").string();
    const RunResult spelled = run({"-i", input.c_str(), "-o", sameFile.c_str()}, recorder);

    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(implicit.summary.failed, 1u);
    EXPECT_EQ(spelled.summary.failed, 1u);
    EXPECT_NE(implicit.diagnostics.find("Kelppack: " + input + ": "), std::string::npos);
    EXPECT_NE(implicit.diagnostics.find("is the input file"), std::string::npos);
    EXPECT_EQ(readFile(dir / "scene.cs"), "original");
}

TEST(RunConversions, UnlistableInputDirectoryEndsTheRun)
{
    SKIP_ON_WINDOWS("file modes to take a folder's read access away");
#ifndef _WIN32
    TempDir dir;
    fs::create_directories(dir / "locked");
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(dir / "locked", fs::perms::none);
    const std::string input = (dir / "locked").string();
    const int status = runUnprivileged([&] {
        RecordingConverter recorder;
        try {
            run({"-i", input.c_str()}, recorder);
        } catch (const fs::filesystem_error& error) {
            return std::string(error.what()).find("Permission denied") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    if (status == kCannotDropPrivileges) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0) << "listing the locked directory did not end the run";
#endif
}
