#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/run_conversions.h"
#include "platform_differences.h"
#include "temp_dir.h"
#ifndef _WIN32
#include "unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A converter that copies its input to its output with a prefix, through
// the atomic output, and records every call. An input whose text begins
// with "warn" gets one warning per letter "w" in it.
struct RecordingConverter {
    std::vector<std::pair<fs::path, fs::path>> calls;

    Converter converter()
    {
        return [this](const fs::path& input, const fs::path& output, const ConversionOptions& options,
                      Warnings& warnings) {
            calls.emplace_back(input, output);
            if (!fs::exists(input)) throw ConversionFailure("cannot open input file");
            const std::string text = readFile(input);
            if (text.starts_with("warn")) {
                for (char c : text) {
                    if (c == 'w') warnings.push_back({":1:" + std::to_string(warnings.size() + 1), "odd text"});
                }
            }
            AtomicOutputFile file(output, options);
            const std::string converted = "converted " + text;
            file.write(converted.data(), converted.size());
            enforceStrict(options, warnings);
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
    const CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data(), {"i", "o"},
                                  {"check", "strict", "q"});
    std::ostringstream diagnostics;
    RunResult result;
    result.summary =
        runConversions(runRequestFrom(commandLine), {".xml", ".cs"}, recorder.converter(), "Kelppack", diagnostics);
    result.diagnostics = diagnostics.str();
    return result;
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
    EXPECT_EQ(namesIn(dir / "out"), expected);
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
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"one.cs", "one.xml", "two.XML", "two.cs"}));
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
    // The folder itself is reached (its parent can be searched) but cannot
    // be listed.
    const UnprivilegedResult result = runUnprivileged(
        {{dir.path(), X_OK}, {dir / "locked", R_OK, false}}, [&]() -> std::string {
            RecordingConverter recorder;
            try {
                run({"-i", input.c_str()}, recorder);
            } catch (const fs::filesystem_error& error) {
                if (std::string(error.what()).find("Permission denied") != std::string::npos) return "";
                return std::string("the run ended, but not with Permission denied: ") + error.what();
            }
            return "listing the locked directory did not end the run";
        });
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
#endif
}

TEST(RunConversions, InputsAreTheValueOfIAndTheOtherWordsInTheirOrder)
{
    TempDir dir;
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) writeFile(dir / name, name);
    struct Case {
        std::vector<const char*> arguments;
        std::vector<std::string> converted;
    };
    const Case cases[] = {
        {{"b.xml"}, {"b.xml"}},
        {{"b.xml", "-i", "a.xml", "c.xml"}, {"b.xml", "a.xml", "c.xml"}},
        {{"c.xml", "a.xml"}, {"c.xml", "a.xml"}},
        // The last -i wins, in its own place.
        {{"-i", "a.xml", "c.xml", "-i", "b.xml"}, {"c.xml", "b.xml"}},
        // A value option's value is no input, also when it is a file.
        {{"-o", "b.xml", "-i", "a.xml"}, {"a.xml"}},
    };
    WorkingDirectory inside(dir.path());
    for (const Case& c : cases) {
        RecordingConverter recorder;
        run(c.arguments, recorder);
        std::vector<std::string> converted;
        for (const auto& call : recorder.calls) converted.push_back(call.first.string());
        EXPECT_EQ(converted, c.converted) << c.arguments.size() << " arguments, first " << c.arguments[0];
    }
}

TEST(RunConversions, SeveralInputsWriteIntoTheOutputDirectory)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "out");
    writeFile(dir / "scenes" / "s.xml", "s");
    writeFile(dir / "a.xml", "a");
    RecordingConverter recorder;
    const std::string a = (dir / "a.xml").string(), scenes = (dir / "scenes").string(), out = (dir / "out").string();
    const RunResult result = run({a.c_str(), scenes.c_str(), "-o", out.c_str()}, recorder);
    EXPECT_EQ(result.summary.converted, 2u);
    EXPECT_EQ(result.diagnostics, "");
    EXPECT_EQ(namesIn(dir / "out"), (std::vector<std::string>{"a.cs", "s.cs"}));

    // Without -o each output goes beside its input.
    const RunResult beside = run({a.c_str(), scenes.c_str()}, recorder);
    EXPECT_EQ(beside.summary.converted, 2u);
    EXPECT_EQ(readFile(dir / "a.cs"), "converted a");
    EXPECT_EQ(readFile(dir / "scenes" / "s.cs"), "converted s");
}

TEST(RunConversions, NeverWritesOverWhatAnotherInputOfTheRunMade)
{
    TempDir dir;
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    fs::create_directories(dir / "out");
    writeFile(dir / "one" / "x.xml", "one");
    writeFile(dir / "two" / "x.xml", "two");
    RecordingConverter recorder;
    const std::string one = (dir / "one" / "x.xml").string(), two = (dir / "two" / "x.xml").string(),
                      out = (dir / "out").string();

    // Two inputs of one name into one -o directory: the second is refused.
    const RunResult sameName = run({one.c_str(), two.c_str(), "-o", out.c_str()}, recorder);
    EXPECT_EQ(sameName.summary.converted, 1u);
    EXPECT_EQ(sameName.summary.failed, 1u);
    EXPECT_EQ(sameName.diagnostics, "Kelppack: " + two + ": the output " + (dir / "out" / "x.cs").string() +
                                        " was written from " + one + " earlier in this run; it is left unchanged\n");
    EXPECT_EQ(readFile(dir / "out" / "x.cs"), "converted one");

    // -check tells of the same refusal, and writes nothing.
    fs::remove(dir / "out" / "x.cs");
    const RunResult checked = run({one.c_str(), two.c_str(), "-o", out.c_str(), "-check"}, recorder);
    EXPECT_EQ(checked.summary.failed, 1u);
    EXPECT_EQ(checked.diagnostics, "Kelppack: " + two + ": the output " + (dir / "out" / "x.cs").string() +
                                       " would be written from " + one +
                                       " earlier in this run; it would be left unchanged\n");
    EXPECT_TRUE(fs::is_empty(dir / "out"));

    // The same input given twice is converted twice, as asked.
    const RunResult twice = run({one.c_str(), one.c_str(), "-o", out.c_str()}, recorder);
    EXPECT_EQ(twice.summary.converted, 2u);
    EXPECT_EQ(twice.summary.failed, 0u);
    EXPECT_EQ(twice.diagnostics, "");

    // Names that differ only in the letter case of the extension, where the
    // file system tells them apart: both have the output s.cs.
    fs::create_directories(dir / "cases");
    writeFile(dir / "cases" / "s.xml", "lower");
    writeFile(dir / "cases" / "s.XML", "upper");
    if (namesIn(dir / "cases").size() == 2) {
        const std::string cases = (dir / "cases").string();
        const RunResult folded = run({"-i", cases.c_str()}, recorder);
        EXPECT_EQ(folded.summary.converted, 1u);
        EXPECT_EQ(folded.summary.failed, 1u);
        EXPECT_NE(folded.diagnostics.find("earlier in this run; it is left unchanged\n"), std::string::npos)
            << folded.diagnostics;
        const std::string made = readFile(dir / "cases" / "s.cs");
        EXPECT_TRUE(made == "converted lower" || made == "converted upper") << made;
    }

    // An output that is a link to another output of the run: only the file
    // system knows they are one file.
    fs::create_directories(dir / "linked");
    writeFile(dir / "y.xml", "y");
    std::error_code linkError;
    fs::create_symlink("x.cs", dir / "linked" / "y.cs", linkError);
    if (!linkError) {
        const std::string y = (dir / "y.xml").string(), linked = (dir / "linked").string();
        const RunResult throughLink = run({two.c_str(), y.c_str(), "-o", linked.c_str()}, recorder);
        EXPECT_EQ(throughLink.summary.converted, 1u);
        EXPECT_EQ(throughLink.summary.failed, 1u);
        EXPECT_EQ(readFile(dir / "linked" / "x.cs"), "converted two");
    }
}

TEST(RunConversions, SeveralInputsWithAnOutputThatIsNoDirectoryConvertNothing)
{
    TempDir dir;
    writeFile(dir / "a.xml", "a");
    writeFile(dir / "b.xml", "b");
    writeFile(dir / "existing.cs", "kept");
    const std::string a = (dir / "a.xml").string(), b = (dir / "b.xml").string();
    for (const fs::path& output : {dir / "existing.cs", dir / "missing"}) {
        RecordingConverter recorder;
        const std::string o = output.string();
        try {
            run({a.c_str(), b.c_str(), "-o", o.c_str()}, recorder);
            ADD_FAILURE() << "ran with -o " << o;
        } catch (const CommandLineRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), "-o " + o +
                                                       " is not an existing directory; with 2 inputs it must name "
                                                       "the directory for their outputs");
        }
        EXPECT_TRUE(recorder.calls.empty());
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.xml", "b.xml", "existing.cs"}));
    EXPECT_EQ(readFile(dir / "existing.cs"), "kept");
}

TEST(RunConversions, WarnsWhereDirectoryModeWouldBeSilent)
{
    TempDir dir;
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "out");
    writeFile(dir / "empty" / "notes.txt", "n");
    writeFile(dir / "scenes" / "s.xml", "s");
    writeFile(dir / "a.xml", "a");
    const std::string empty = (dir / "empty").string(), scenes = (dir / "scenes").string(),
                      a = (dir / "a.xml").string(), out = (dir / "out").string(),
                      missing = (dir / "missing.cs").string();
    struct Case {
        std::vector<const char*> arguments;
        std::string diagnostics;
        fs::path written;
    };
    const Case cases[] = {
        {{"-i", empty.c_str()}, "Kelppack: " + empty + ": warning: no file with the extension .xml in this directory\n",
         {}},
        {{"-i", scenes.c_str(), "-o", missing.c_str()},
         "Kelppack: " + missing + ": warning: -o is dropped because it names no existing directory while the input " +
             scenes + " is one; the outputs go beside their inputs\n",
         dir / "scenes" / "s.cs"},
        {{"-i", a.c_str(), "-o", out.c_str()},
         "Kelppack: " + out + ": warning: -o is dropped because it names a directory while the input " + a +
             " is a file; the output goes beside it, as " + (dir / "a.cs").string() + "\n",
         dir / "a.cs"},
    };
    for (const Case& c : cases) {
        RecordingConverter recorder;
        EXPECT_EQ(run(c.arguments, recorder).diagnostics, c.diagnostics);
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::exists(c.written)) << c.written;
        }
        // -q keeps the run as it is, without a word.
        std::vector<const char*> quiet = c.arguments;
        quiet.push_back("-q");
        EXPECT_EQ(run(quiet, recorder).diagnostics, "");
    }
    EXPECT_FALSE(fs::exists(dir / "missing.cs"));
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(RunConversions, PrintsTwentyWarningsOfAFileAndCountsTheRest)
{
    TempDir dir;
    writeFile(dir / "few.xml", "warn w");
    writeFile(dir / "many.xml", "warn " + std::string(24, 'w'));  // 25 warnings
    const std::string few = (dir / "few.xml").string(), many = (dir / "many.xml").string();

    RecordingConverter recorder;
    EXPECT_EQ(run({few.c_str()}, recorder).diagnostics,
              "Kelppack: " + few + ":1:1: warning: odd text\nKelppack: " + few + ":1:2: warning: odd text\n");

    const RunResult result = run({many.c_str()}, recorder);
    std::string expected;
    for (int k = 1; k <= 20; ++k) expected += "Kelppack: " + many + ":1:" + std::to_string(k) + ": warning: odd text\n";
    expected += "Kelppack: " + many + ": 5 more warnings not shown\n";
    EXPECT_EQ(result.diagnostics, expected);
    EXPECT_EQ(result.summary.warned, 1u);
    EXPECT_EQ(result.summary.failed, 0u);
    EXPECT_EQ(readFile(dir / "many.cs"), "converted warn " + std::string(24, 'w'));

    EXPECT_EQ(run({many.c_str(), "-q"}, recorder).diagnostics, "");
}

TEST(RunConversions, CheckAndStrictWriteNothingForAFileWithAWarning)
{
    TempDir dir;
    writeFile(dir / "plain.xml", "plain");
    writeFile(dir / "odd.xml", "warn");
    writeFile(dir / "odd.cs", "older");
    const std::string plain = (dir / "plain.xml").string(), odd = (dir / "odd.xml").string();
    const std::string oddWarning = "Kelppack: " + odd + ":1:1: warning: odd text\n";
    struct Case {
        const char* option;
        ConversionSummary summary;
        std::string diagnostics;
        bool plainWritten;
    };
    const Case cases[] = {
        {"-check", {.converted = 2, .failed = 0, .warned = 1}, oddWarning, false},
        {"-strict", {.converted = 1, .failed = 1, .warned = 1},
         oddWarning + "Kelppack: " + odd + ": not written: 1 warning under -strict\n", true},
        {"-STRICT", {.converted = 1, .failed = 1, .warned = 1},
         oddWarning + "Kelppack: " + odd + ": not written: 1 warning under -strict\n", true},
        {"-q", {.converted = 2, .failed = 0, .warned = 1}, "", true},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "plain.cs");
        RecordingConverter recorder;
        const RunResult result = run({plain.c_str(), odd.c_str(), c.option}, recorder);
        EXPECT_EQ(result.summary.converted, c.summary.converted) << c.option;
        EXPECT_EQ(result.summary.failed, c.summary.failed) << c.option;
        EXPECT_EQ(result.summary.warned, c.summary.warned) << c.option;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.option;
        EXPECT_EQ(fs::exists(dir / "plain.cs"), c.plainWritten) << c.option;
        if (c.plainWritten) {
            EXPECT_EQ(readFile(dir / "plain.cs"), "converted plain");
        }
        if (std::string_view(c.option) != "-q") {
            EXPECT_EQ(readFile(dir / "odd.cs"), "older") << c.option;
        }
    }
    // Under -q, the last run, the file with a warning is written as any other.
    EXPECT_EQ(readFile(dir / "odd.cs"), "converted warn");
}
