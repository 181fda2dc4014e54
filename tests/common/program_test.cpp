#include "common/conversion_failure.h"
#include "common/program.h"
#include "common/version.h"
#include "temp_dir.h"
#include "working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <new>
#include <vector>

namespace fs = std::filesystem;

namespace {

const ProgramInfo kProgram{"Kelptest", "usage text\n", {".in", ".out"}, {{"i", "input"}, {"o", "output"}, {"x"}},
                           {{"check", "check"}, {"strict", "strict"}, {"force", "force"}, {"q", "quiet"}}};

struct ProgramRun {
    int status;
    std::string standardOutput, standardError;
    bool converterMade;
};

// A run of `program` in a console that is not the program's own, unless
// `window` says otherwise.
ProgramRun runWith(std::vector<const char*> arguments, const Converter& convert, const ConsoleWindow& window = {},
                   const ProgramInfo& program = kProgram)
{
    arguments.insert(arguments.begin(), "Kelptest");
    bool made = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runProgram(static_cast<int>(arguments.size()), arguments.data(), program,
                                  [&](const CommandLine&) {
                                      made = true;
                                      return ConverterSetup{convert, {}, {}};
                                  },
                                  window);
    ProgramRun run{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr(), made};
    return run;
}

const Converter kSucceeds = [](const fs::path&, const fs::path&, const ConversionOptions&, Warnings&) {};

std::string shown(const std::vector<const char*>& arguments)
{
    std::string text;
    for (const char* argument : arguments) text += std::string("'") + argument + "' ";
    return text;
}

}  // namespace

TEST(RunProgram, HelpAndVersionAnswerWithoutConverting)
{
    struct Case { std::vector<const char*> arguments; std::string output; };
    // The version number is the build's own; the licence line is fixed.
    const std::string versionText =
        std::string("Kelptest ") + kKelpVersion + "\nCopyright (c) 2026 The Kelp developers; MIT License, see LICENSE\n";
    const Case cases[] = {
        {{"-h"}, "usage text\n"},
        {{"-HELP"}, "usage text\n"},
        {{"--Help"}, "usage text\n"},
        // Also where the parser would take it as the value of an option.
        {{"-o", "--help"}, "usage text\n"},
        {{"-i", "a.in", "-x", "-H"}, "usage text\n"},
        // Also beside an option that is refused.
        {{"--input", "-h"}, "usage text\n"},
        {{"--version"}, versionText},
        {{"-i", "a.in", "--VERSION"}, versionText},
        {{"-V"}, versionText},
        {{"-v"}, versionText},
        {{"-version"}, versionText},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runWith(c.arguments, kSucceeds);
        EXPECT_EQ(run.status, 0) << shown(c.arguments);
        EXPECT_EQ(run.standardOutput, c.output) << shown(c.arguments);
        EXPECT_EQ(run.standardError, "") << shown(c.arguments);
        EXPECT_FALSE(run.converterMade) << shown(c.arguments);
    }
}

// Standard output that takes nothing (a full disk, a closed pipe): the run
// says so and ends as an error of the run, not as a failed file.
TEST(RunProgram, HelpAndVersionThatCannotBeWrittenEndTheRunWithAReason)
{
    const std::pair<const char*, std::string> cases[] = {{"-h", "help"}, {"--version", "version"}};
    for (const auto& [option, what] : cases) {
        std::cout.setstate(std::ios::badbit);
        const ProgramRun run = runWith({option}, kSucceeds);
        std::cout.clear();
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.standardError, "Kelptest: cannot write the " + what + " to standard output\n") << option;
    }
}

// A printing option (Kelpdump's -schema) prints its text alone, refuses a
// value its text does not take, and says so when standard output takes
// nothing.
TEST(RunProgram, APrintingOptionPrintsItsTextAndConvertsNothing)
{
    const ProgramInfo printing{"Kelptest", "usage text\n", {".in", ".out"}, {{"i", "input"}, {"o", "output"}, {"p", "print"}},
                               {{"check", "check"}, {"q", "quiet"}},
                               {"p", "text", [](std::string_view value) -> std::string {
                                    if (value != "a") throw CommandLineRefused("no text '" + std::string(value) + "'");
                                    return "the text of a\n";
                                }}};
    struct Case {
        std::vector<const char*> arguments;
        int status;
        std::string standardOutput, standardError;
    };
    const std::string alone = "Kelptest: -p prints the text alone; it takes no inputs and no other options\n";
    const Case cases[] = {
        {{"-p", "a"}, 0, "the text of a\n", ""},
        {{"--PRINT=a"}, 0, "the text of a\n", ""},
        {{"-p", "b"}, 2, "", "Kelptest: no text 'b'\n"},
        {{"-p", "a", "x.in"}, 2, "", alone},
        {{"-i", "x.in", "-p", "a"}, 2, "", alone},
        {{"-p", "a", "-q"}, 2, "", alone},
        {{"-p", "a", "-o", "x.out"}, 2, "", alone},
        {{"-p"}, 2, "", "Kelptest: option '-p' needs a value\n"},
        // Help comes first, as everywhere.
        {{"-p", "a", "-h"}, 0, "usage text\n", ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runWith(c.arguments, kSucceeds, {}, printing);
        EXPECT_EQ(run.standardOutput, c.standardOutput) << shown(c.arguments);
        EXPECT_EQ(run.standardError, c.standardError) << shown(c.arguments);
        EXPECT_EQ(run.status, c.status) << shown(c.arguments);
        EXPECT_FALSE(run.converterMade) << shown(c.arguments);
    }
    std::cout.setstate(std::ios::badbit);
    const ProgramRun unwritten = runWith({"-p", "a"}, kSucceeds, {}, printing);
    std::cout.clear();
    EXPECT_EQ(unwritten.status, 2);
    EXPECT_EQ(unwritten.standardError, "Kelptest: cannot write the text to standard output\n");
}

TEST(RunProgram, RefusesACommandLineItCannotUseBeforeConvertingAnything)
{
    TempDir dir;
    writeFile(dir / "a.in", "a");
    const std::string a = (dir / "a.in").string();
    struct Case {
        std::vector<const char*> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--inptu", a.c_str()}, "unknown option '--inptu' (did you mean --input?); see Kelptest --help"},
        {{"--output=x.out", "--chekc", a.c_str()}, "unknown option '--chekc' (did you mean --check?); see Kelptest --help"},
        {{"--forse=1", a.c_str()}, "unknown option '--forse=1' (did you mean --force?); see Kelptest --help"},
        {{"--i", a.c_str()}, "unknown option '--i' (did you mean -i?); see Kelptest --help"},
        {{"-i=" , a.c_str()}, "unknown option '-i=' (did you mean -i?); see Kelptest --help"},
        {{"-i", a.c_str(), "-chekc"}, "unknown option '-chekc' (did you mean -check?); see Kelptest --help"},
        {{"-i", a.c_str(), "-Strikt"}, "unknown option '-Strikt' (did you mean -strict?); see Kelptest --help"},
        {{"-hlep"}, "unknown option '-hlep' (did you mean -help?); see Kelptest --help"},
        {{"--verison"}, "unknown option '--verison' (did you mean --version?); see Kelptest --help"},
        // Equally near to several options: no hint.
        {{"-k", a.c_str()}, "unknown option '-k'; see Kelptest --help"},
        {{"-i=a.in"}, "unknown option '-i=a.in'; see Kelptest --help"},
        // The first one is told.
        {{"-verbose", "-k"}, "unknown option '-verbose'; see Kelptest --help"},
        {{"-i"}, "option '-i' needs a value"},
        {{"-i", a.c_str(), "-O"}, "option '-O' needs a value"},
        {{"-i", "-o"}, "option '-o' needs a value"},
        {{"-o", "--", a.c_str()}, "option '-o' needs a value"},
        {{"--check=no", a.c_str()}, "option '--check' takes no value"},
        // A value option other than -i has one value: the same one twice is no harm.
        {{a.c_str(), "-o", "x.out", "-O", "y.out"}, "-o is given twice with different values, 'x.out' and 'y.out'"},
        {{a.c_str(), "--output=x.out", "-x", "1", "-x", "2"}, "-x is given twice with different values, '1' and '2'"},
        {{"-", a.c_str()}, "- (standard input) must be the only input"},
    };
    for (const Case& c : cases) {
        bool converted = false;
        const ProgramRun run = runWith(c.arguments, [&](const fs::path&, const fs::path&, const ConversionOptions&,
                                                        Warnings&) { converted = true; });
        EXPECT_EQ(run.status, 2) << shown(c.arguments);
        EXPECT_EQ(run.standardError, "Kelptest: " + c.message + "\n") << shown(c.arguments);
        EXPECT_EQ(run.standardOutput, "") << shown(c.arguments);
        EXPECT_FALSE(run.converterMade) << shown(c.arguments);
        EXPECT_FALSE(converted) << shown(c.arguments);
    }
    EXPECT_FALSE(fs::exists(dir / "a.out"));
}

TEST(RunProgram, AValueThatBeginsWithAHyphenIsNoUnknownOption)
{
    std::vector<fs::path> inputs;
    const ProgramRun run = runWith({"-x", "-5", "-i", "-name.in"},
                                   [&](const fs::path& input, const fs::path&, const ConversionOptions&, Warnings&) {
                                       inputs.push_back(input);
                                   });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(inputs, std::vector<fs::path>{"-name.in"});
}

TEST(RunProgram, ExitStatusTellsWhetherAnyFileFailed)
{
    TempDir dir;
    writeFile(dir / "good.in", "g");
    writeFile(dir / "bad.in", "b");
    const std::string directory = dir.path().string();
    const Converter failsOnBad = [](const fs::path& input, const fs::path&, const ConversionOptions&, Warnings&) {
        if (input.filename() == "bad.in") throw ConversionFailure("broken record", ":3:4");
    };

    const std::string good = (dir / "good.in").string();
    const ProgramRun success = runWith({"-i", good.c_str()}, failsOnBad);
    EXPECT_EQ(success.status, 0);
    EXPECT_EQ(success.standardOutput, "");
    EXPECT_EQ(success.standardError, "");

    const ProgramRun mixed = runWith({"-i", directory.c_str()}, failsOnBad);
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.standardOutput, "");
    EXPECT_EQ(mixed.standardError, "Kelptest: " + (dir / "bad.in").string() + ":3:4: broken record\n");

    // -q keeps the failures.
    const ProgramRun quiet = runWith({"-q", directory.c_str()}, failsOnBad);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.standardError, mixed.standardError);
}

TEST(RunProgram, AWarningFailsOnlyACheck)
{
    TempDir dir;
    writeFile(dir / "a.in", "a");
    const std::string a = (dir / "a.in").string();
    const Converter warns = [](const fs::path&, const fs::path&, const ConversionOptions&, Warnings& warnings) {
        warnings.push_back({":2:5", "unknown element <X>"});
    };
    const std::string warning = "Kelptest: " + a + ":2:5: warning: unknown element <X>\n";
    struct Case {
        std::vector<const char*> arguments;
        int status;
        std::string standardError;
    };
    const Case cases[] = {
        {{a.c_str()}, 0, warning},
        {{a.c_str(), "-q"}, 0, ""},
        {{a.c_str(), "-check"}, 1, warning},
        {{a.c_str(), "-Check", "-q"}, 1, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runWith(c.arguments, warns);
        EXPECT_EQ(run.status, c.status) << shown(c.arguments);
        EXPECT_EQ(run.standardError, c.standardError) << shown(c.arguments);
    }
    EXPECT_EQ(runWith({a.c_str(), "-check"}, kSucceeds).status, 0);
}

TEST(RunProgram, ErrorsThatEndTheRunGiveStatusTwo)
{
    const ProgramRun outOfMemory = runWith({"-i", "a.in"}, [](const fs::path&, const fs::path&, const ConversionOptions&,
                                                              Warnings&) { throw std::bad_alloc(); });
    EXPECT_EQ(outOfMemory.status, 2);
    EXPECT_EQ(outOfMemory.standardError, "Kelptest: out of memory; run stopped\n");

    const ProgramRun refused = runWith({"a.in", "b.in", "-o", "no such directory"}, kSucceeds);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.standardError, "Kelptest: -o no such directory does not exist; several inputs need an existing "
                                     "directory for their outputs (create the folder first)\n");
}

// A file operation of the converter that fails fails that file alone, in
// the tool's words: no raw text of the library, and the run goes on.
TEST(RunProgram, AFileSystemErrorOfOneFileFailsThatFileAlone)
{
    std::vector<fs::path> inputs;
    const ProgramRun run =
        runWith({"a.in", "b.in"}, [&](const fs::path& input, const fs::path&, const ConversionOptions&, Warnings&) {
            inputs.push_back(input);
            if (input == "a.in") {
                throw fs::filesystem_error("status", input, std::make_error_code(std::errc::permission_denied));
            }
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "Kelptest: a.in: Permission denied\n");
    EXPECT_EQ(inputs, (std::vector<fs::path>{"a.in", "b.in"}));
}

// A console window that Explorer made for the program alone closes with
// it: every run there ends with its summary and waits for a key.
TEST(RunProgram, AConsoleWindowOfItsOwnShowsTheOutcomeAndWaitsForAKey)
{
    TempDir dir;
    writeFile(dir / "good.in", "g");
    writeFile(dir / "bad.in", "b");
    const std::string good = (dir / "good.in").string(), bad = (dir / "bad.in").string();
    const Converter failsOnBad = [](const fs::path& input, const fs::path&, const ConversionOptions&, Warnings&) {
        if (input.filename() == "bad.in") throw ConversionFailure("broken record", ":3:4");
    };
    const std::string press = "Press any key to close this window.\n";
    struct Case {
        std::vector<const char*> arguments;
        int status;
        std::string standardOutput, standardError;
    };
    const Case cases[] = {
        // A success, of a single file too.
        {{good.c_str()}, 0, "", "Kelptest: 1 file: 1 converted, 0 failed, 0 with warnings\n" + press},
        {{good.c_str(), "-check"}, 0, "", "Kelptest: 1 file: 1 checked, 0 failed, 0 with warnings\n" + press},
        {{good.c_str(), "-q"}, 0, "", "Kelptest: 1 file: 1 converted, 0 failed, 0 with warnings\n" + press},
        {{bad.c_str()}, 1, "", "Kelptest: " + bad + ":3:4: broken record\nKelptest: 1 file: 0 converted, 1 failed, 0 with warnings\n" + press},
        {{good.c_str(), bad.c_str()}, 1, "", "Kelptest: " + bad + ":3:4: broken record\nKelptest: 2 files: 1 converted, 1 failed, 0 with warnings\n" + press},
        // A run that cannot start, and an answer.
        {{"-k", good.c_str()}, 2, "", "Kelptest: unknown option '-k'; see Kelptest --help\n" + press},
        {{"-h"}, 0, "usage text\n", press},
    };
    for (const Case& c : cases) {
        unsigned waits = 0;
        const ProgramRun run = runWith(c.arguments, failsOnBad, {true, [&] { ++waits; }});
        EXPECT_EQ(run.status, c.status) << shown(c.arguments);
        EXPECT_EQ(run.standardOutput, c.standardOutput) << shown(c.arguments);
        EXPECT_EQ(run.standardError, c.standardError) << shown(c.arguments);
        EXPECT_EQ(waits, 1u) << shown(c.arguments);

        // Started from a shell, the same run neither sums up a single file nor waits.
        const ProgramRun fromShell = runWith(c.arguments, failsOnBad, {false, [&] { ++waits; }});
        EXPECT_EQ(fromShell.status, c.status) << shown(c.arguments);
        EXPECT_EQ(fromShell.standardError.find("Press any key"), std::string::npos) << shown(c.arguments);
        EXPECT_EQ(fromShell.standardError.find(" file: "), std::string::npos) << shown(c.arguments);
        EXPECT_EQ(waits, 1u) << shown(c.arguments);
    }
}

// A double-click converts the program's folder; where it holds nothing to
// convert, the window shows how the program is used.
TEST(RunProgram, ADoubleClickInAFolderWithoutInputsShowsTheUsage)
{
    TempDir dir;
    writeFile(dir / "notes.txt", "n");
    const WorkingDirectory inside(dir.path());
    unsigned waits = 0;
    const ConsoleWindow window{true, [&] { ++waits; }};
    const ProgramRun empty = runWith({}, kSucceeds, window);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.standardOutput, "usage text\n");
    EXPECT_EQ(empty.standardError, "Press any key to close this window.\n");
    EXPECT_FALSE(empty.converterMade);
    EXPECT_EQ(waits, 1u);
    // Words that give nothing to convert are no double-click.
    const std::string folder = fs::current_path().string();
    const ProgramRun named = runWith({folder.c_str()}, kSucceeds, window);
    EXPECT_EQ(named.standardOutput, "");
    EXPECT_EQ(named.standardError, "Kelptest: " + folder + ": warning: no file with the extension .in in this directory\n"
                                   "Kelptest: 0 files: 0 converted, 0 failed, 0 with warnings\n"
                                   "Press any key to close this window.\n");

    writeFile(dir / "scene.in", "s");
    const ProgramRun withInput = runWith({}, kSucceeds, window);
    EXPECT_EQ(withInput.status, 0);
    EXPECT_EQ(withInput.standardOutput, "");
    EXPECT_EQ(withInput.standardError,
              "Kelptest: 1 file: 1 converted, 0 failed, 0 with warnings\nPress any key to close this window.\n");
    EXPECT_EQ(waits, 3u);
}

// "/?" and "/o" are what Windows programs take for options; here options
// begin with a hyphen, and elsewhere such a word is a path like any other.
// A slash word that names an existing file or folder is a path in both
// builds, and Windows matches names in any case, so the words here must
// name nothing in the root of the machine the tests run on ("/CHECK" would
// be the folder /check on a machine that has one).
TEST(RunProgram, SlashWordsAreOptionsTypedTheWindowsWayInTheWindowsBuildOnly)
{
    struct Case {
        std::vector<const char*> arguments;
        std::string windowsError;  // empty: the help text
    };
    const Case cases[] = {
        {{"/?"}, ""},
        {{"a.in", "/?"}, ""},
        {{"a.in", "/o", "x.out"}, "unknown option '/o'; options begin with - here (did you mean -o?)"},
        {{"/STRICT", "a.in"}, "unknown option '/STRICT'; options begin with - here (did you mean -strict?)"},
        {{"a.in", "/x", "1"}, "unknown option '/x'; options begin with - here (did you mean -x?)"},
        {{"a.in", "/Output", "x.out"}, "unknown option '/Output'; options begin with - here (did you mean --output?)"},
    };
    for (const Case& c : cases) {
        std::vector<fs::path> inputs;
        const ProgramRun run = runWith(c.arguments, [&](const fs::path& input, const fs::path&, const ConversionOptions&,
                                                        Warnings&) { inputs.push_back(input); });
#ifdef _WIN32
        EXPECT_EQ(run.status, c.windowsError.empty() ? 0 : 2) << shown(c.arguments);
        EXPECT_EQ(run.standardOutput, c.windowsError.empty() ? "usage text\n" : "") << shown(c.arguments);
        EXPECT_EQ(run.standardError, c.windowsError.empty() ? "" : "Kelptest: " + c.windowsError + "\n") << shown(c.arguments);
        EXPECT_TRUE(inputs.empty()) << shown(c.arguments);
#else
        // Every word that is no option is an input, converted in its turn.
        EXPECT_EQ(run.status, 0) << shown(c.arguments);
        EXPECT_EQ(run.standardOutput, "") << shown(c.arguments);
        EXPECT_EQ(inputs.size(), c.arguments.size()) << shown(c.arguments);
#endif
    }
    // After "--" every word is an input ("/?" is no help there; in the
    // Windows build it is a pattern of one character in the drive's root).
    std::vector<fs::path> inputs;
    const ProgramRun run = runWith({"--", "/o", "/Strict"}, [&](const fs::path& input, const fs::path&,
                                                              const ConversionOptions&, Warnings&) { inputs.push_back(input); });
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(inputs, (std::vector<fs::path>{"/o", "/Strict"}));
    EXPECT_EQ(runWith({"--", "/?"}, kSucceeds).standardOutput, "");
}
