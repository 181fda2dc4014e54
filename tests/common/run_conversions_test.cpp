/*
 * Runs conversions from made-up command lines on files in a temporary folder, then checks the
 * counts, the diagnostics and what is left on disk. Most tests go through run(), which hands the
 * words and a RecordingConverter's callback to runWords; the recorder notes the input and output
 * of each call, so a test can tell a file refused beforehand from one that reached the converter.
 * A command line refused as a whole arrives as a CommandLineRefused exception, not as a count.
 * Tests with relative names switch the working directory of the whole process through a guard
 * declared after the temporary folder, so it is restored first.
 */
#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/run_conversions.h"
#include "platform_differences.h"
#include "run_words.h"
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
    // Pairs of input and output in the order of the calls. Nothing clears the list, so a test that
    // looks into it uses a new recorder for each run or expects it to stay empty.
    std::vector<std::pair<fs::path, fs::path>> calls;

    // The returned function holds a pointer to this recorder, so the recorder must stay in place
    // and alive as long as the function may be called.
    Converter converter()
    {
        return [this](const fs::path& input, const fs::path& output, const ConversionOptions& options,
                      Warnings& warnings) {
            // Recorded before anything can throw, so a failed conversion still shows up as a call.
            calls.emplace_back(input, output);
            // The run turns this exception into one line of diagnostics, the input's path followed
            // by this text, and counts the file as failed.
            if (!fs::exists(input)) throw ConversionFailure("cannot open input file");
            const std::string text = readFile(input);
            if (text.starts_with("warn")) {
                for (char c : text) {
                    // The last number is the warning's running number, not a column: "warn w" has
                    // its second "w" at the sixth character but reports it as :1:2.
                    if (c == 'w') warnings.push_back({":1:" + std::to_string(warnings.size() + 1), "odd text"});
                }
            }
            // The options go along because this converter does not look at writeOutput itself;
            // under -check the file must not appear although write and commit are still called.
            AtomicOutputFile file(output, options);
            const std::string converted = "converted " + text;
            file.write(converted.data(), converted.size());
            // Must stand before commit(): under -strict a warning ends the conversion here, so the
            // new text does not replace an older output.
            enforceStrict(options, warnings);
            file.commit();
        };
    }
};

struct RunResult {
    ConversionSummary summary;
    std::string diagnostics;
};

// The pointers mostly come from c_str(), so the strings behind them must live until this returns.
// A CommandLineRefused from runWords passes through to the test.
RunResult run(const std::vector<const char*>& arguments, RecordingConverter& recorder)
{
    const WordsRun words = runWords({arguments.begin(), arguments.end()}, {".xml", ".cs"}, recorder.converter());
    return {words.summary, words.diagnostics};
}

// Keeps the working directory of the test process as it was.
struct WorkingDirectory {
    // The old directory is saved in the initializer, before the body changes it. Declare the guard
    // after the TempDir, so that the process has left the folder when the TempDir is destroyed.
    explicit WorkingDirectory(const fs::path& path) : saved(fs::current_path()) { fs::current_path(path); }
    ~WorkingDirectory() { fs::current_path(saved); }
    fs::path saved;
};

}  // namespace

TEST(RunConversions, DirectoryModeTakesMatchingRegularFilesOnly)
{
    TempDir dir;
    // A folder whose name ends in .xml: it matches by name and must still be passed over, as it is
    // not a regular file.
    fs::create_directories(dir / "scenes" / "c.xml");
    fs::create_directories(dir / "scenes" / "sub");
    fs::create_directories(dir / "out");
    writeFile(dir / "scenes" / "a.xml", "a");
    writeFile(dir / "scenes" / "B.XML", "b");
    writeFile(dir / "scenes" / "c.txt", "c");
    // The last extension counts, so d.xml.bak is no match, while e.f.Xml below matches and loses
    // just its final part, giving e.f.cs.
    writeFile(dir / "scenes" / "d.xml.bak", "d");
    // A name that is nothing but ".xml" has no extension in the sense of std::filesystem, and no
    // output is expected for it.
    writeFile(dir / "scenes" / ".xml", "hidden");
    writeFile(dir / "scenes" / "e.f.Xml", "e");
    writeFile(dir / "scenes" / "sub" / "x.xml", "x");
    // Where symbolic links cannot be made (Windows without the privilege),
    // the regular files alone are checked.
    std::error_code linkError;
    // A link to a regular file is taken like the file itself and named after the link, hence
    // link.cs.
    fs::create_symlink(dir / "scenes" / "a.xml", dir / "scenes" / "link.xml", linkError);
    // Sorted by character code, which puts the capital B first. link.cs has to stay last, because
    // pop_back() below drops it where no link could be made.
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
    // Two dots in the name show that just the last extension is replaced: single.b.xml becomes
    // single.b.cs.
    writeFile(dir / "single.b.xml", "s");
    writeFile(dir / "noext", "n");

    struct Case {
        std::string input, output;
        fs::path expectedOutput;
    };
    const Case cases[] = {
        // Input directory without an output: results go into the input directory.
        {(dir / "scenes").string(), "", dir / "scenes" / "a.cs"},
        // Input file with an output naming an existing directory: the result goes there.
        {(dir / "single.b.xml").string(), (dir / "existing").string(), dir / "existing" / "single.b.cs"},
        // Input file with an output file name: used unchanged, whatever its extension.
        {(dir / "single.b.xml").string(), (dir / "named.bin").string(), dir / "named.bin"},
        // No extension: the output extension is appended.
        {(dir / "noext").string(), "", dir / "noext.cs"},
    };
    for (const Case& c : cases) {
        // A new recorder per case, so that calls[0] belongs to this case and the size of one shows
        // that a single file was converted.
        RecordingConverter recorder;
        std::vector<const char*> arguments = {"-i", c.input.c_str()};
        if (!c.output.empty()) arguments.insert(arguments.end(), {"-o", c.output.c_str()});
        run(arguments, recorder);
        ASSERT_EQ(recorder.calls.size(), 1u) << c.input;
        EXPECT_EQ(recorder.calls[0].second, c.expectedOutput) << c.input;
        EXPECT_TRUE(fs::exists(c.expectedOutput)) << c.expectedOutput;
    }
    // Both cases with single.b.xml name an output, so nothing may turn up beside the input as
    // well.
    EXPECT_FALSE(fs::exists(dir / "single.b.cs"));
}

TEST(RunConversions, WithoutOptionsConvertsTheWorkingDirectoryInPlace)
{
    TempDir dir;
    writeFile(dir / "one.xml", "1");
    writeFile(dir / "two.XML", "2");
    RecordingConverter recorder;
    {
        // The inner block ends the guard's life right after the run, so the checks below and the
        // removal of the folder happen from the old working directory.
        WorkingDirectory inside(dir.path());
        EXPECT_EQ(run({}, recorder).summary.converted, 2u);
    }
    // The inputs remain beside their outputs. two.XML sorts before two.cs because capitals have
    // the lower character codes.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"one.cs", "one.xml", "two.XML", "two.cs"}));
}

TEST(RunConversions, ReportsEachFailedFileAndGoesOn)
{
    TempDir dir;
    RecordingConverter recorder;
    const std::string missing = (dir / "missing.xml").string();
    const RunResult result = run({"-i", missing.c_str()}, recorder);
    EXPECT_EQ(result.summary.failed, 1u);
    // The words after the path are those the recording converter throws for an input that does not
    // exist.
    EXPECT_EQ(result.diagnostics, "Kelppack: " + missing + ": cannot open input file\n");
    EXPECT_FALSE(fs::exists(dir / "missing.cs"));
}

TEST(RunConversions, NeverWritesOverTheInput)
{
    TempDir dir;
    // The input already ends in .cs, so replacing the extension gives its own path back and the
    // default output is the input itself.
    writeFile(dir / "scene.cs", "original");
    RecordingConverter recorder;
    const std::string input = (dir / "scene.cs").string();
    // Without -o, an input that already has the output extension names itself.
    const RunResult implicit = run({"-i", input.c_str()}, recorder);
    // The same file reached through another spelling of its path.
    const std::string sameFile = (dir / "." / "scene.cs").string();
    const RunResult spelled = run({"-i", input.c_str(), "-o", sameFile.c_str()}, recorder);

    // Both runs share the recorder, and it saw no call: the file is refused before the converter
    // could open the output.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(implicit.summary.failed, 1u);
    EXPECT_EQ(spelled.summary.failed, 1u);
    // Just two fragments of the message are checked, so its remaining wording can change without
    // breaking this test.
    EXPECT_NE(implicit.diagnostics.find("Kelppack: " + input + ": "), std::string::npos);
    EXPECT_NE(implicit.diagnostics.find("is the input file"), std::string::npos);
    EXPECT_EQ(readFile(dir / "scene.cs"), "original");
}

// An input that cannot be examined or listed fails on its own, in the
// tool's words, and the run goes on with the next one.
TEST(RunConversions, AnInputThatCannotBeExaminedFailsAlone)
{
    SKIP_ON_WINDOWS("a loop of symbolic links, and the system's words for it");
    TempDir dir;
    fs::create_directories(dir / "scenes");
    writeFile(dir / "ok.xml", "ok");
    writeFile(dir / "ok2.xml", "ok2");
    writeFile(dir / "scenes" / "a.xml", "a");
    std::error_code linkError;
    // The link names itself, so resolving it runs in a circle until the system gives up with an
    // error. The second one sits in a folder, to reach the same error while listing.
    fs::create_symlink("loop.xml", dir / "loop.xml", linkError);
    fs::create_symlink("loop.xml", dir / "scenes" / "loop.xml", linkError);
    if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
    // 304 characters, more than the 255 bytes that common file systems allow for one name, so even
    // asking about the file fails.
    const std::string tooLong = (dir / (std::string(300, 'n') + ".xml")).string();
    WorkingDirectory inside(dir.path());
    RecordingConverter recorder;
    // Good and bad inputs alternate. ok.xml, scenes/a.xml and ok2.xml make the three converted;
    // loop.xml, the long name and scenes/loop.xml make the three failed, told in that order.
    const RunResult result = run({"ok.xml", "loop.xml", tooLong.c_str(), "scenes", "ok2.xml"}, recorder);
    EXPECT_EQ(result.diagnostics, "Kelppack: loop.xml: cannot read: Too many levels of symbolic links\n"
                                  "Kelppack: " + tooLong + ": cannot read: File name too long\n"
                                  "Kelppack: scenes/loop.xml: cannot read: Too many levels of symbolic links\n");
    EXPECT_EQ(result.summary.converted, 3u);
    EXPECT_EQ(result.summary.failed, 3u);
    EXPECT_EQ(readFile(dir / "ok2.cs"), "converted ok2");
    EXPECT_EQ(readFile(dir / "scenes" / "a.cs"), "converted a");
}

TEST(RunConversions, AFolderThatCannotBeListedOrEnteredFailsAlone)
{
    SKIP_ON_WINDOWS("file modes to take a folder's read access away");
#ifndef _WIN32
    TempDir dir;
    fs::create_directories(dir / "locked");
    fs::create_directories(dir / "shut");
    // Written before the modes change, since nobody without special rights can create a file in
    // shut afterwards.
    writeFile(dir / "shut" / "stadium.xml", "s");
    writeFile(dir / "ok.xml", "ok");
    // Other users need write access here, because ok.cs is created beside ok.xml by a process
    // without privileges.
    fs::permissions(dir.path(), fs::perms(0777));
    // Execute without read lets a folder be entered but not listed, which separates this failure
    // from the one of shut, where even the entry is denied.
    fs::permissions(dir / "locked", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir / "shut", fs::perms::none);
    const std::string locked = (dir / "locked").string(), stadium = (dir / "shut" / "stadium.xml").string(),
                      ok = (dir / "ok.xml").string();
    // The folder itself is reached (its parent can be searched) but cannot
    // be listed; the other cannot be entered at all.
    const UnprivilegedResult result = runUnprivileged(
        {{dir.path(), X_OK | W_OK}, {dir / "locked", R_OK, false}, {dir / "shut", X_OK, false}}, [&]() -> std::string {
            // The checks are plain comparisons that return a text, not EXPECT macros: an empty
            // string means success, and any other text is reported by the EXPECT_EQ on
            // result.failure below.
            RecordingConverter recorder;
            const RunResult run_ = run({locked.c_str(), stadium.c_str(), ok.c_str()}, recorder);
            const std::string expected = "Kelppack: " + locked + ": cannot list the folder: Permission denied\n" +
                                         "Kelppack: " + stadium + ": cannot read: Permission denied\n";
            if (run_.diagnostics != expected) return "told\n" + run_.diagnostics + "instead of\n" + expected;
            if (run_.summary.converted != 1 || run_.summary.failed != 2) return "not one converted and two failed";
            return "";
        });
    // Where the conditions for this test cannot be set up, a reason is given and the test is
    // skipped instead of failed.
    if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
    EXPECT_EQ(result.failure, "");
    // Deleting stadium.xml takes write and search access to its folder, so the owner gets both
    // back before the TempDir goes.
    fs::permissions(dir / "shut", fs::perms::owner_all);
#endif
}

TEST(RunConversions, InputsAreTheValueOfIAndTheOtherWordsInTheirOrder)
{
    TempDir dir;
    // Files named "-d.xml" and "-i" really exist, so the case with "--" can show that words after
    // it are taken as inputs even when they look like options.
    for (const char* name : {"a.xml", "b.xml", "c.xml", "-d.xml", "-i"}) writeFile(dir / name, name);
    struct Case {
        std::vector<const char*> arguments;
        std::vector<std::string> converted;
    };
    const Case cases[] = {
        {{"b.xml"}, {"b.xml"}},
        {{"b.xml", "-i", "a.xml", "c.xml"}, {"b.xml", "a.xml", "c.xml"}},
        {{"c.xml", "a.xml"}, {"c.xml", "a.xml"}},
        // Every -i is one more input, in its own place.
        {{"-i", "a.xml", "c.xml", "-i", "b.xml"}, {"a.xml", "c.xml", "b.xml"}},
        {{"--", "-d.xml", "-i"}, {"-d.xml", "-i"}},
        // A value option's value is no input, also when it is a file.
        {{"-o", "b.xml", "-i", "a.xml"}, {"a.xml"}},
    };
    // Relative names are needed here: with a full path in front, no argument could begin with a
    // dash.
    WorkingDirectory inside(dir.path());
    for (const Case& c : cases) {
        RecordingConverter recorder;
        run(c.arguments, recorder);
        std::vector<std::string> converted;
        // The first of each pair is the input path as the converter received it, so the comparison
        // covers the spelling and the order, not just the count.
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
    // A file and a folder are mixed in one command line; the folder gives its matching files, and
    // both kinds of input end up side by side in out.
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
    // On a file system that ignores case, the second write went into the first file, so one name
    // is left and there is no clash to test.
    if (namesIn(dir / "cases").size() == 2) {
        const std::string cases = (dir / "cases").string();
        const RunResult folded = run({"-i", cases.c_str()}, recorder);
        EXPECT_EQ(folded.summary.converted, 1u);
        EXPECT_EQ(folded.summary.failed, 1u);
        // Which of the two files comes first depends on the folder's listing, so just the end of
        // the message is compared, and either content is accepted below.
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
    // The target is relative to the link's folder and does not exist yet. Converting two/x.xml
    // creates linked/x.cs, and from then on linked/y.cs leads to that file, so y.xml must be
    // refused.
    fs::create_symlink("x.cs", dir / "linked" / "y.cs", linkError);
    if (!linkError) {
        const std::string y = (dir / "y.xml").string(), linked = (dir / "linked").string();
        const RunResult throughLink = run({two.c_str(), y.c_str(), "-o", linked.c_str()}, recorder);
        EXPECT_EQ(throughLink.summary.converted, 1u);
        EXPECT_EQ(throughLink.summary.failed, 1u);
        EXPECT_EQ(readFile(dir / "linked" / "x.cs"), "converted two");
    }
}

// Another process that converts into the same folder replaces files there;
// the identity of a file it replaced is free again and may come back under
// another name. An output counts as made by this run only while its path
// still holds the identity it had.
TEST(RunConversions, AnIdentityReusedUnderAnotherNameIsNoEarlierOutput)
{
    SKIP_ON_WINDOWS("renames over files that are open elsewhere in the test");
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "out");
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) writeFile(dir / "in" / name, name);
    std::vector<fs::path> converted;
    // Writes directly instead of through AtomicOutputFile and plays the other process too, so the
    // swap happens at a fixed point of the run without a second process.
    const Converter copying = [&](const fs::path& input, const fs::path& output, const ConversionOptions&, Warnings&) {
        converted.push_back(input.filename());
        if (input.filename() == "c.xml") {
            // What the other process does meanwhile: its b.cs takes the file
            // that was a.cs, and a.cs is a new file.
            fs::rename(dir / "out" / "a.cs", dir / "out" / "b.cs");
            writeFile(dir / "out" / "a.cs", "the other run's a");
        }
        writeFile(output, "converted " + readFile(input));
    };
    const std::string a = (dir / "in" / "a.xml").string(), b = (dir / "in" / "b.xml").string(),
                      c = (dir / "in" / "c.xml").string(), out = (dir / "out").string();
    // c comes between a and b on purpose: a.cs must exist before the swap, and b.cs must be
    // checked after it. Comparing identities alone would refuse b.xml as a clash with a.xml.
    const WordsRun run = runWords({a, c, b, "-o", out}, {".xml", ".cs"}, copying);
    EXPECT_EQ(run.diagnostics, "");
    EXPECT_EQ(run.summary.converted, 3u);
    EXPECT_EQ(converted, (std::vector<fs::path>{"a.xml", "c.xml", "b.xml"}));
    // Each input holds its own name as text, so this shows that b.cs was overwritten with b's
    // result.
    EXPECT_EQ(readFile(dir / "out" / "b.cs"), "converted b.xml");
}

TEST(RunConversions, SeveralInputsWithAnOutputThatIsNoDirectoryConvertNothing)
{
    TempDir dir;
    writeFile(dir / "a.xml", "a");
    writeFile(dir / "b.xml", "b");
    writeFile(dir / "existing.cs", "kept");
    const std::string a = (dir / "a.xml").string(), b = (dir / "b.xml").string();
    // One output exists but is a file, the other does not exist at all; the two get different
    // reasons, and just the second is told to create the folder.
    for (const fs::path& output : {dir / "existing.cs", dir / "missing"}) {
        RecordingConverter recorder;
        const std::string o = output.string();
        try {
            run({a.c_str(), b.c_str(), "-o", o.c_str()}, recorder);
            // Reached when no exception came. It records the failure and lets the loop go on with
            // the next output.
            ADD_FAILURE() << "ran with -o " << o;
        } catch (const CommandLineRefused& refused) {
            const std::string why = fs::exists(output) ? " is not a directory; several inputs need an existing "
                                                         "directory for their outputs"
                                                       : " does not exist; several inputs need an existing directory "
                                                         "for their outputs (create the folder first)";
            EXPECT_EQ(std::string(refused.what()), "-o " + o + why);
        }
        // The refusal concerns the whole command line, so not even the first input may have been
        // converted.
        EXPECT_TRUE(recorder.calls.empty());
    }
    // The list also shows that the folder "missing" was not created on the user's behalf.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.xml", "b.xml", "existing.cs"}));
    EXPECT_EQ(readFile(dir / "existing.cs"), "kept");
}

TEST(RunConversions, WarnsAboutADirectoryWithoutAMatchingFile)
{
    TempDir dir;
    fs::create_directories(dir / "empty");
    // The folder is not really empty: a file of another kind must not keep the warning away.
    writeFile(dir / "empty" / "notes.txt", "n");
    const std::string empty = (dir / "empty").string();
    RecordingConverter recorder;
    const RunResult result = run({"-i", empty.c_str()}, recorder);
    EXPECT_EQ(result.diagnostics, "Kelppack: " + empty + ": warning: no file with the extension .xml in this directory\n");
    // Counted apart from failures, so a caller can tell a folder without input from a file that
    // could not be converted.
    EXPECT_EQ(result.summary.directoriesWithoutInput, 1u);
    // -q keeps the run as it is, without a word.
    EXPECT_EQ(run({"-i", empty.c_str(), "-q"}, recorder).diagnostics, "");
    EXPECT_EQ(namesIn(dir / "empty"), std::vector<std::string>{"notes.txt"});
}

// A directory input puts its outputs into an existing directory or beside
// the inputs, never anywhere else: any other -o stops the run before
// anything is written.
TEST(RunConversions, ADirectoryInputNeedsAnOutputDirectory)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    writeFile(dir / "scenes" / "s.xml", "s");
    writeFile(dir / "file.cs", "kept");
    const std::string scenes = (dir / "scenes").string();
    struct Case {
        std::string output;
        std::string refusal;
    };
    // Four ways to miss: a path that does not exist, a regular file, a device that exists but is
    // no folder, and standard output, which has a message of its own.
    const Case cases[] = {
        {(dir / "missing").string(), "-o " + (dir / "missing").string() + " does not exist; the files of the "
                                     "directory " + scenes + " need an existing directory for their outputs (create "
                                     "the folder first)"},
        {(dir / "file.cs").string(), "-o " + (dir / "file.cs").string() + " is not a directory; the files of the "
                                     "directory " + scenes + " need an existing directory for their outputs"},
#ifndef _WIN32
        {"/dev/null", "-o /dev/null is not a directory; the files of the directory " + scenes +
                          " need an existing directory for their outputs"},
#endif
        {"-", "-o - (standard output) takes a single input file, not the directory " + scenes},
    };
    for (const Case& c : cases) {
        RecordingConverter recorder;
        try {
            run({"-i", scenes.c_str(), "-o", c.output.c_str()}, recorder);
            ADD_FAILURE() << "ran with -o " << c.output;
        } catch (const CommandLineRefused& refused) {
            // The full text is compared, because the message has to name both the output and the
            // folder whose files needed it.
            EXPECT_EQ(std::string(refused.what()), c.refusal);
        }
        EXPECT_TRUE(recorder.calls.empty()) << c.output;
    }
    // No folder "missing" was made and no output fell back to the place beside the input, which
    // the next line checks as well.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"file.cs", "scenes"}));
    EXPECT_EQ(namesIn(dir / "scenes"), std::vector<std::string>{"s.xml"});
    EXPECT_EQ(readFile(dir / "file.cs"), "kept");
}

// A single file whose output folder is missing fails with that reason,
// also under -check, whose real run would fail the same way.
TEST(RunConversions, AMissingOutputFolderIsNamed)
{
    TempDir dir;
    writeFile(dir / "stadium.xml", "s");
    WorkingDirectory inside(dir.path());
    // -q stands for an ordinary run here. It silences warnings, but the line about a failed file
    // is still expected, word for word the same as under -check.
    for (const char* check : {"-q", "-check"}) {
        RecordingConverter recorder;
        const RunResult result = run({"stadium.xml", "-o", "mod/stadium.cs", check}, recorder);
        EXPECT_EQ(result.diagnostics,
                  "Kelppack: stadium.xml: cannot create mod/stadium.cs: the folder mod does not exist\n");
        EXPECT_EQ(result.summary.failed, 1u);
        // The missing folder is noticed before the conversion begins, so the converter is not
        // called in either run.
        EXPECT_TRUE(recorder.calls.empty());
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"stadium.xml"});
}

TEST(RunConversions, PrintsTwentyWarningsOfAFileAndCountsTheRest)
{
    TempDir dir;
    // Two warnings, one for the "w" of "warn" and one for the single "w"; well under the limit, so
    // there is no closing line about more.
    writeFile(dir / "few.xml", "warn w");
    // The "w" of "warn" and the 24 added ones make 25; 20 are printed and the last line tells of
    // the other 5.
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
    // Counts files with warnings, not the warnings themselves, so 25 of them in one file still
    // give 1.
    EXPECT_EQ(result.summary.warned, 1u);
    EXPECT_EQ(result.summary.failed, 0u);
    // Holding back part of the warnings affects the printing alone; the output is written in full.
    EXPECT_EQ(readFile(dir / "many.cs"), "converted warn " + std::string(24, 'w'));

    EXPECT_EQ(run({many.c_str(), "-q"}, recorder).diagnostics, "");
}

TEST(RunConversions, CheckAndStrictWriteNothingForAFileWithAWarning)
{
    TempDir dir;
    writeFile(dir / "plain.xml", "plain");
    writeFile(dir / "odd.xml", "warn");
    // An output from before, so a run that must not write can be told by its old text, not just by
    // a missing file.
    writeFile(dir / "odd.cs", "older");
    const std::string plain = (dir / "plain.xml").string(), odd = (dir / "odd.xml").string();
    const std::string oddWarning = "Kelppack: " + odd + ":1:1: warning: odd text\n";
    struct Case {
        const char* option;
        ConversionSummary summary;
        std::string diagnostics;
        bool plainWritten;
    };
    // The order matters: -q writes odd.cs, so it has to come last, or the following cases would no
    // longer find "older" there. Under -check both files count as converted although none is
    // written; under -strict the one with the warning counts as failed.
    const Case cases[] = {
        {"-check", {.converted = 2, .failed = 0, .warned = 1}, oddWarning, false},
        {"-strict", {.converted = 1, .failed = 1, .warned = 1},
         oddWarning + "Kelppack: " + odd + ": not written: 1 warning under -strict\n", true},
        {"-STRICT", {.converted = 1, .failed = 1, .warned = 1},
         oddWarning + "Kelppack: " + odd + ": not written: 1 warning under -strict\n", true},
        {"-q", {.converted = 2, .failed = 0, .warned = 1}, "", true},
    };
    for (const Case& c : cases) {
        // Removes what the case before may have written, so the exists test below speaks for this
        // case alone.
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
        // The option is a char pointer, so a plain comparison would compare addresses; string_view
        // compares the text.
        if (std::string_view(c.option) != "-q") {
            EXPECT_EQ(readFile(dir / "odd.cs"), "older") << c.option;
        }
    }
    // Under -q, the last run, the file with a warning is written as any other.
    EXPECT_EQ(readFile(dir / "odd.cs"), "converted warn");
}
