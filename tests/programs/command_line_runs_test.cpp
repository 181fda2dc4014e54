// Kelpdump and Kelppack run in a folder of their own, the way the mistakes
// that used to destroy files were typed: what each run prints, its exit
// status, and every file of the folder afterwards.

#include "program_folders.h"
#include "program_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fs = std::filesystem;

namespace {

// A folder with two scene files and the documents a user has edited.
struct EditedFolder {
    TempDir dir;
    // Neither document is what its scene converts to, so a run that replaces one shows up as a
    // changed file.
    EditedFolder()
    {
        writeFile(dir / "kits.cs", exampleBytes("kits_fifa2004.cs"));
        writeFile(dir / "kits.xml", "<SceneFile>the user's edits</SceneFile>");
        writeFile(dir / "pitch.cs", exampleBytes("pitch_fifa2003.cs"));
        writeFile(dir / "pitch.xml", "<SceneFile>more edits</SceneFile>");
    }
};

// Every case must be refused before any file is converted, even where a valid input such as
// kits.cs stands beside the mistake.
TEST(CommandLineRuns, MistypedOptionsConvertNothing)
{
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        // The full expected text, which also labels the case when its status or folder check
        // fails.
        std::string standardError;
    };
    // The cases pin these rules. A near miss gets a suggestion, but -i=kits.cs gets none: a value
    // joined by an equals sign goes with two dashes, as in --output=b.xml. An option belongs to
    // its program, so Kelpdump does not know Kelppack's -strict. Spellings of one option count
    // together, whatever their case: -o with --output, -baseAddress with -baseaddress. The word --
    // is not taken as the value of -o. Several inputs, or a directory of them, need an output
    // directory that exists.
    const Case cases[] = {
        {KELPDUMP_PROGRAM, {"--inptu", "kits.cs"}, "Kelpdump: unknown option '--inptu' (did you mean --input?); see Kelpdump --help\n"},
        {KELPDUMP_PROGRAM, {"-i=kits.cs"}, "Kelpdump: unknown option '-i=kits.cs'; see Kelpdump --help\n"},
        {KELPDUMP_PROGRAM, {"--i", "kits.cs"}, "Kelpdump: unknown option '--i' (did you mean -i?); see Kelpdump --help\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "-baseAdress", "fifa10"},
         "Kelpdump: unknown option '-baseAdress' (did you mean -baseAddress?); see Kelpdump --help\n"},
        {KELPDUMP_PROGRAM, {"-strict", "kits.cs"}, "Kelpdump: unknown option '-strict'; see Kelpdump --help\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "-o"}, "Kelpdump: option '-o' needs a value\n"},
        {KELPPACK_PROGRAM, {"-stirct", "kits.xml"}, "Kelppack: unknown option '-stirct' (did you mean -strict?); see Kelppack --help\n"},
        {KELPPACK_PROGRAM, {"kits.xml", "pitch.xml", "-o", "kits.cs"},
         "Kelppack: -o kits.cs is not a directory; several inputs need an existing directory for their outputs\n"},
        {KELPPACK_PROGRAM, {"-i", ".", "-o", "/dev/null"},
         "Kelppack: -o /dev/null is not a directory; the files of the directory . need an existing directory for "
         "their outputs\n"},
        {KELPDUMP_PROGRAM, {"-i", ".", "-o", "documents"},
         "Kelpdump: -o documents does not exist; the files of the directory . need an existing directory for their "
         "outputs (create the folder first)\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "-o", "a.xml", "--output=b.xml"},
         "Kelpdump: -o is given twice with different values, 'a.xml' and 'b.xml'\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "-baseAddress", "fifa10", "-baseaddress", "fifa08"},
         "Kelpdump: -baseAddress is given twice with different values, 'fifa10' and 'fifa08'\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "-o", "--"}, "Kelpdump: option '-o' needs a value\n"},
        {KELPDUMP_PROGRAM, {"-", "kits.cs"}, "Kelpdump: - (standard input) must be the only input\n"},
        {KELPDUMP_PROGRAM, {"-", "-o", "."},
         "Kelpdump: - (standard input) has no name for a file in the directory .; name the output file (-o FILE, or "
         "-o - for standard output)\n"},
        {KELPDUMP_PROGRAM, {"kits.cs", "pitch.cs", "-o", "-"},
         "Kelpdump: -o - (standard output) takes a single input file, not 2\n"},
        {KELPDUMP_PROGRAM, {"--schema", "FIFA2007"},
         "Kelpdump: unknown layout 'FIFA2007' for -schema; the layouts are FIFA2003, FIFA2004, FIFA2005, CL0405 and "
         "FIFA06\n"},
        {KELPDUMP_PROGRAM, {"--schema", "FIFA2005", "kits.cs"},
         "Kelpdump: -schema prints the schema alone; it takes no inputs and no other options\n"},
        {KELPDUMP_PROGRAM, {"-schema", "FIFA06", "-o", "FIFA06.xsd"},
         "Kelpdump: -schema prints the schema alone; it takes no inputs and no other options\n"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a file written by one run cannot upset the next.
        EditedFolder folder;
        const auto before = filesOf(folder.dir.path());
        const ProgramRun run = runProgramIn(folder.dir.path(), c.program, c.arguments);
        // Status 2 stands for a command line that was refused; a file that fails to convert gives
        // 1.
        EXPECT_EQ(run.status, 2) << c.standardError;
        EXPECT_EQ(run.standardError, c.standardError);
        EXPECT_EQ(run.standardOutput, "");
        // The comparison covers contents as well as names, so it catches an overwritten document
        // and a stray output alike.
        EXPECT_EQ(filesOf(folder.dir.path()), before) << c.standardError;
    }
}

TEST(CommandLineRuns, VersionAndHelpAnswerAndConvertNothing)
{
    // The version is the one the build states; the licence line is fixed.
    const std::string versionText =
        std::string("Kelppack ") + KELP_PROJECT_VERSION + "\nCopyright (c) 2026 The Kelp developers; MIT License, see LICENSE\n";
    // Both cases of the short option and both dash forms of the long one must give the same
    // answer.
    for (const char* option : {"-V", "-version", "--version", "-v"}) {
        EditedFolder folder;
        const auto before = filesOf(folder.dir.path());
        const ProgramRun run = runProgramIn(folder.dir.path(), KELPPACK_PROGRAM, {option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.standardOutput, versionText) << option;
        EXPECT_EQ(run.standardError, "") << option;
        EXPECT_EQ(filesOf(folder.dir.path()), before) << option;
    }
    EditedFolder folder;
    const ProgramRun help = runProgramIn(folder.dir.path(), KELPDUMP_PROGRAM, {"-h"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins and leaves the rest of the help free to change.
    EXPECT_EQ(help.standardOutput.rfind("Usage: Kelpdump [options] [<input>...]\n", 0), 0u) << help.standardOutput;
}

// The schema of a layout named in any case, on standard output.
TEST(CommandLineRuns, SchemaIsPrintedAndNothingConverted)
{
    EditedFolder folder;
    const auto before = filesOf(folder.dir.path());
    // The name is typed in lower case to show that the layout is looked up without regard to case.
    const ProgramRun run = runProgramIn(folder.dir.path(), KELPDUMP_PROGRAM, {"--schema=cl0405"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << run.standardOutput;
    // The schema must carry the layout's own spelling, CL0405, and not the cl0405 that was typed.
    EXPECT_NE(run.standardOutput.find("<xs:attribute name=\"Type\" type=\"xs:string\" use=\"required\" fixed=\"CL0405\"/>"),
              std::string::npos);
    // One dash, capitals and a separate value are the same request, so the output must match to
    // the byte.
    EXPECT_EQ(runProgramIn(folder.dir.path(), KELPDUMP_PROGRAM, {"-SCHEMA", "CL0405"}).standardOutput, run.standardOutput);
    EXPECT_EQ(filesOf(folder.dir.path()), before);
}

TEST(CommandLineRuns, BareWordsAreInputs)
{
    EditedFolder folder;
    // Created beforehand because two inputs with -o need an existing directory.
    fs::create_directories(folder.dir / "out");
    // The edited document is replaced only because -force asks for it.
    const ProgramRun one = runProgramIn(folder.dir.path(), KELPDUMP_PROGRAM, {"kits.cs", "-force"});
    EXPECT_EQ(one.status, 0) << one.standardError;
    EXPECT_EQ(readFile(folder.dir / "kits.xml"), exampleBytes("source/kits_fifa2004.xml"));
    // With -force, still only the named input is converted; the other document keeps its edits.
    EXPECT_EQ(readFile(folder.dir / "pitch.xml"), "<SceneFile>more edits</SceneFile>");

    // Mixes a bare word with -i to show that both add to one list of inputs. No -force is needed,
    // as the new folder holds nothing to replace.
    const ProgramRun two = runProgramIn(folder.dir.path(), KELPDUMP_PROGRAM, {"pitch.cs", "-i", "kits.cs", "-o", "out"});
    EXPECT_EQ(two.status, 0) << two.standardError;
    // Comparing the whole map also proves that nothing but the two documents was left in the
    // folder.
    EXPECT_EQ(filesOf(folder.dir / "out"),
              (std::map<std::string, std::string>{{"kits.xml", exampleBytes("source/kits_fifa2004.xml")},
                                                  {"pitch.xml", exampleBytes("source/pitch_fifa2003.xml")}}));
}

TEST(CommandLineRuns, ACutFileIsToldAndCheckWritesNothing)
{
    TempDir dir;
    const std::string whole = exampleBytes("stadium_fifa2005.cs");
    // The cut falls inside the last accessor name, so exactly one text is damaged and everything
    // before it can still be read.
    writeFile(dir / "cut.cs", whole.substr(0, 990));
    const std::string warning = "Kelpdump: cut.cs: warning: the file ends at byte 990; 1 text runs past its end and is cut there\n";

    const ProgramRun check = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-check", "cut.cs"});
    // Under -check a warning is enough for status 1, while the conversion further down prints the
    // same warning and ends with 0.
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.standardError, warning);
    // Has to be tested before the conversion below, which adds cut.xml to the folder.
    EXPECT_EQ(filesOf(dir.path()).size(), 1u);  // not even a temporary

    const ProgramRun quietCheck = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-check", "-q", "cut.cs"});
    // -q hides the warning but leaves the status alone, so a script can still tell that the file
    // is damaged.
    EXPECT_EQ(quietCheck.status, 1);
    EXPECT_EQ(quietCheck.standardError, "");

    const ProgramRun written = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-i", "cut.cs"});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.standardError, warning);
    // The document is the whole file's, but for the callback whose name was
    // cut off (the last of the accessor name table).
    std::string expected = exampleBytes("source/stadium_fifa2005.xml");
    const std::string lost = "<CallbackAccessor>ONFRAME</CallbackAccessor>";
    // Stops the test here if the text is missing, since replace would throw when given npos as its
    // position.
    ASSERT_NE(expected.find(lost), std::string::npos);
    expected.replace(expected.find(lost), lost.size(), "<CallbackAccessor></CallbackAccessor>");
    EXPECT_EQ(readFile(dir / "cut.xml"), expected);

    // A new output name, so the text read back comes from this run and not from the cut.xml
    // written above.
    const ProgramRun quiet = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-q", "-i", "cut.cs", "-o", "quiet.xml"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.standardError, "");
    EXPECT_EQ(readFile(dir / "quiet.xml"), expected);
}

TEST(CommandLineRuns, KelppackCheckAndStrictOnSoundDocuments)
{
    TempDir dir;
    fs::create_directories(dir / "mods");
    // Three different layouts, so that the check and the strict run are not tied to a single one.
    for (const char* name : {"kits_fifa2004", "league_cl0405", "players_fifa06"}) {
        writeFile(dir / "mods" / (std::string(name) + ".xml"), exampleBytes(std::string("source/") + name + ".xml"));
    }
    const auto before = filesOf(dir / "mods");
    // Kelppack takes the directory as its input and checks the documents in it; sound ones must
    // print nothing at all.
    const ProgramRun check = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-check", "-i", "mods"});
    EXPECT_EQ(check.status, 0) << check.standardError;
    EXPECT_EQ(check.standardError, "");
    EXPECT_EQ(filesOf(dir / "mods"), before);

    writeFile(dir / "mods" / "broken.xml", "<SceneFile>\n<Layout>\n</SceneFile>");
    const ProgramRun broken = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-check", "mods"});
    EXPECT_EQ(broken.status, 1);
    // The exact text shows that the three sound documents beside the broken one add no lines.
    EXPECT_EQ(broken.standardError, "Kelppack: mods/broken.xml:3:3: Start-end tags mismatch\n");
    // Three sound documents and the broken one: -check wrote no scene file even for those that
    // passed.
    EXPECT_EQ(filesOf(dir / "mods").size(), 4u);

    // Removed so that the strict run meets sound documents only and can end with 0.
    fs::remove(dir / "mods" / "broken.xml");
    const ProgramRun strict = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-strict", "mods"});
    EXPECT_EQ(strict.status, 0) << strict.standardError;
    // Packing the source documents must give back the example scenes byte for byte.
    EXPECT_EQ(readFile(dir / "mods" / "kits_fifa2004.cs"), exampleBytes("kits_fifa2004.cs"));
    EXPECT_EQ(readFile(dir / "mods" / "league_cl0405.cs"), exampleBytes("league_cl0405.cs"));
    EXPECT_EQ(readFile(dir / "mods" / "players_fifa06.cs"), exampleBytes("players_fifa06.cs"));
}

TEST(CommandLineRuns, DirectoryModeSaysWhatItDidNotDo)
{
    TempDir dir;
    fs::create_directories(dir / "empty");
    writeFile(dir / "kits.cs", exampleBytes("kits_fifa2004.cs"));
    const std::string warning = "Kelpdump: empty: warning: no file with the extension .cs in this directory\n";
    const ProgramRun empty = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-i", "empty"});
    // An empty directory is worth a warning but does not fail a conversion.
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.standardError, warning);
    // A check of nothing is no success.
    const ProgramRun checked = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-check", "-i", "empty"});
    // Same warning, other status: with -check, a mistyped folder must not pass for a checked one.
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.standardError, warning);

    // A single file with an -o directory goes into it.
    const ProgramRun into = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-i", "kits.cs", "-o", "empty"});
    EXPECT_EQ(into.status, 0);
    EXPECT_EQ(into.standardError, "");
    // The runs above wrote nothing, so the new document is the only file here. It takes the
    // input's name with the other extension.
    EXPECT_EQ(filesOf(dir / "empty"), (std::map<std::string, std::string>{{"kits.xml", exampleBytes("source/kits_fifa2004.xml")}}));
    // With -o the document goes to the directory instead of its default place beside the input,
    // not to both.
    EXPECT_FALSE(fs::exists(dir / "kits.xml"));
}

}  // namespace
