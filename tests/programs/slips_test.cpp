// The slips a user makes that used to lose work or write where nobody
// asked, run as the user runs the programs: what each run prints, its exit
// status, and every file of the folder afterwards.

#include "program_folders.h"
#include "program_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// These four constants form two pairs of a scene and its document. The tests feed one half to a
// program and compare the result with the other half byte for byte, so both halves must be kept in
// step when an example changes. They are read before any test runs.
const std::string kKitsScene = exampleBytes("kits_fifa2004.cs");
const std::string kKitsDocument = exampleBytes("source/kits_fifa2004.xml");
const std::string kPitchScene = exampleBytes("pitch_fifa2003.cs");
const std::string kPitchDocument = exampleBytes("source/pitch_fifa2003.xml");
// Differs from both bundled documents, so a file holding this text counts as edited by the user
// and must survive a run without -force.
const std::string kEdited = "<SceneFile>the user's edits</SceneFile>";

// Moves a file's modification time back by the given span, so a larger value means an older file.
// The file must exist already, and the call must come after the last write to it, as writing sets
// a new time.
void setAge(const fs::path& path, std::chrono::seconds beforeNow)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - beforeNow);
}

}  // namespace

TEST(Slips, AnEditedDocumentIsKeptAndTheRunGoesOn)
{
    TempDir dir;
    writeFile(dir / "kits.cs", kKitsScene);
    writeFile(dir / "kits.xml", kEdited);
    writeFile(dir / "pitch.cs", kPitchScene);
    // The bare run and the check run share this beginning and differ in what follows the
    // semicolon. Both show full paths, while files named on the command line are reported as typed
    // in the tests below.
    const std::string kept = "Kelpdump: " + (dir / "kits.cs").string() + ": " + (dir / "kits.xml").string() +
                             " exists and differs from this file's document (edited?); ";

    // A bare Kelpdump in the folder (a double-click does the same).
    const ProgramRun bare = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {});
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(bare.standardError, kept + "not replaced; -force replaces it\n");
    // The kept kits.xml sets the status to 1, yet pitch.cs is still converted: one refused file
    // does not stop the others.
    EXPECT_EQ(filesOf(dir.path()),
              (Files{{"kits.cs", kKitsScene}, {"kits.xml", kEdited}, {"pitch.cs", kPitchScene}, {"pitch.xml", kPitchDocument}}));

    // A check says so too, and writes nothing.
    const ProgramRun check = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.standardError, kept + "it would not be replaced; -force replaces it\n");
    EXPECT_EQ(readFile(dir / "kits.xml"), kEdited);

    // The same document again is no failure; -force replaces the edited one.
    const ProgramRun forced = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"--force"});
    EXPECT_EQ(forced.status, 0) << forced.standardError;
    EXPECT_EQ(readFile(dir / "kits.xml"), kKitsDocument);
    // kits.xml now holds exactly what this run would write, so it is not taken for an edited
    // document and no -force is needed.
    const ProgramRun again = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"kits.cs"});
    EXPECT_EQ(again.status, 0) << again.standardError;
    EXPECT_EQ(again.standardError, "");
}

// Kelppack keeps an existing scene file when its bytes differ from the compiled document and it is
// clearly newer than that document. The cases hold the difference fixed and vary the two ages and
// -force.
TEST(Slips, AGameUpdateNewerThanTheDocumentIsKept)
{
    TempDir dir;
    writeFile(dir / "kits.xml", kKitsDocument);
    // Must differ from what kits.xml compiles to; with equal bytes there would be nothing to
    // protect and the ages would not matter.
    const std::string updated = kPitchScene;  // another file, as an update may bring
    struct Case {
        const char* what;
        // Ages count back from now: 100s for the document and 10s for the scene make the scene 90
        // seconds newer, so it is kept. With 11s and 10s it is newer by one second, which falls
        // inside the margin, so it is replaced.
        std::chrono::seconds documentAge, sceneAge;
        std::vector<std::string> extra;
        bool kept;
    };
    using namespace std::chrono_literals;
    const Case cases[] = {
        {"scene changed after the document", 100s, 10s, {}, true},
        {"scene older than the document", 10s, 100s, {}, false},
        {"within the margin of file systems with 2 s times", 11s, 10s, {}, false},
        {"-force", 100s, 10s, {"-force"}, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have replaced kits.cs, so it is written afresh. The ages are set
        // after that, since the write would undo them.
        writeFile(dir / "kits.cs", updated);
        setAge(dir / "kits.xml", c.documentAge);
        setAge(dir / "kits.cs", c.sceneAge);
        std::vector<std::string> words{"kits.xml"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const ProgramRun run = runProgramIn(dir.path(), KELPPACK_PROGRAM, words);
        if (c.kept) {
            EXPECT_EQ(run.status, 1) << c.what;
            EXPECT_EQ(run.standardError, "Kelppack: kits.xml: kits.cs exists, differs from this document's scene file "
                                         "and was changed after the document (a game update?); not replaced; -force "
                                         "replaces it\n") << c.what;
            EXPECT_EQ(readFile(dir / "kits.cs"), updated) << c.what;
        } else {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.standardError;
            EXPECT_EQ(readFile(dir / "kits.cs"), kKitsScene) << c.what;
        }
    }
}

// A hyphen as the input reads standard input, and the result then goes to standard output unless
// -o names a file. With a file named, standard output must stay empty.
TEST(Slips, StandardInputAndOutputCarryWholeFiles)
{
    TempDir dir;
    writeFile(dir / "kits.cs", kKitsScene);
    struct Case {
        std::string program;
        std::vector<std::string> words;
        std::string input;
        std::string output;
        Files files;  // besides kits.cs
    };
    const Case cases[] = {
        {KELPDUMP_PROGRAM, {"-"}, kKitsScene, kKitsDocument, {}},
        {KELPDUMP_PROGRAM, {"-i", "-", "-o", "-"}, kKitsScene, kKitsDocument, {}},
        {KELPDUMP_PROGRAM, {"kits.cs", "--output=-"}, "", kKitsDocument, {}},
        {KELPDUMP_PROGRAM, {"-", "-o", "s.xml"}, kKitsScene, "", {{"s.xml", kKitsDocument}}},
        {KELPPACK_PROGRAM, {"-"}, kKitsDocument, kKitsScene, {}},
        {KELPPACK_PROGRAM, {"-", "-o", "s.cs"}, kKitsDocument, "", {{"s.cs", kKitsScene}}},
    };
    for (const Case& c : cases) {
        // Clears what an earlier case wrote, as the folder is compared as a whole below: s.xml
        // left from the fourth case would fail the fifth. Removing a file that is absent is no
        // error.
        fs::remove(dir / "s.xml");
        fs::remove(dir / "s.cs");
        const ProgramRun run = runProgramIn(dir.path(), c.program, c.words, c.input);
        EXPECT_EQ(run.status, 0) << c.words[0] << ": " << run.standardError;
        EXPECT_EQ(run.standardError, "") << c.words[0];
        EXPECT_EQ(run.standardOutput, c.output) << c.words[0];
        // Comparing the full folder shows both that kits.cs is unchanged and that no stray file
        // was left beside the expected output.
        Files expected = c.files;
        expected.emplace("kits.cs", kKitsScene);
        EXPECT_EQ(filesOf(dir.path()), expected) << c.words[0];
    }
}

TEST(Slips, StandardInputIsToldAsSuchAndAFailureWritesNothing)
{
    TempDir dir;
    const std::string slipped = "<SceneFile>\n    <Layout Type=\"FIFA2004\" Colour=\"red\"/>\n</SceneFile>\n";
    const ProgramRun warned = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-", "-o", "s.cs"}, slipped);
    // An unknown attribute is a warning and not a failure, so the status stays 0 and s.cs is
    // written, as the last check of this test confirms.
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.standardError, "Kelppack: <stdin>:2:29: warning: unknown attribute Colour of <Layout>\n");

    const ProgramRun broken = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-"}, "<SceneFile>\n<a></b>");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.standardError, "Kelppack: <stdin>:2:6: Start-end tags mismatch\n");
    EXPECT_EQ(broken.standardOutput, "");

    const ProgramRun cut = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-"}, "not a scene");
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.standardError, "Kelpdump: <stdin>: not a scene file\n");
    EXPECT_EQ(cut.standardOutput, "");
    // s.cs comes from the first run; the two failed runs added nothing to the folder.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"s.cs"});
}

TEST(Slips, AnUnreadStandardInputIsToldAndDoubleHyphenEndsTheOptions)
{
    TempDir dir;
    // The leading hyphen would make this name look like an option on the command line. The first
    // run finds it by scanning the folder, the second names it after the double hyphen.
    writeFile(dir / "-kits.cs", kKitsScene);
    // Piped data with no input named: the folder is converted, as without
    // the pipe, and the pipe is said to be unread.
    const ProgramRun piped = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {}, kKitsScene);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.standardError, "Kelpdump: warning: standard input is not read; use - to read it\n");
    EXPECT_EQ(piped.standardOutput, "");
    EXPECT_EQ(readFile(dir / "-kits.xml"), kKitsDocument);

    // Without this the document of the first run would satisfy the last check even if the second
    // run wrote nothing.
    fs::remove(dir / "-kits.xml");
    // The -q before the double hyphen still counts as an option; what follows it is taken as a
    // file name.
    const ProgramRun named = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-q", "--", "-kits.cs"});
    EXPECT_EQ(named.status, 0) << named.standardError;
    EXPECT_EQ(readFile(dir / "-kits.xml"), kKitsDocument);
}

TEST(Slips, TheWrongToolSaysWhichOneToUse)
{
    TempDir dir;
    writeFile(dir / "kits.cs", kKitsScene);
    writeFile(dir / "kits.xml", kKitsDocument);
    writeFile(dir / "readme.txt", "Scenes for the season.\n");
    struct Case {
        std::string program;
        std::vector<std::string> words;
        std::string standardError;
    };
    // With -o given, the message comes from what the input holds. Without it, kits.cs for Kelppack
    // and kits.xml for Kelpdump would be their own outputs, and the message goes by the extension.
    const Case cases[] = {
        {KELPDUMP_PROGRAM, {"kits.xml", "-o", "a.xml"}, "Kelpdump: kits.xml: this is an XML document; Kelppack compiles documents\n"},
        {KELPDUMP_PROGRAM, {"readme.txt"}, "Kelpdump: readme.txt: not a scene file\n"},
        {KELPPACK_PROGRAM, {"kits.cs", "-o", "a.cs"}, "Kelppack: kits.cs: this is a binary scene file; Kelpdump decompiles it\n"},
        // Without -o the output would be the input itself: never written, and the tool to use is named.
        {KELPPACK_PROGRAM, {"kits.cs"}, "Kelppack: kits.cs: the output kits.cs is the input file itself; it is left "
                                        "unchanged; a .cs file is a binary scene file, which Kelpdump decompiles\n"},
        {KELPDUMP_PROGRAM, {"kits.xml"}, "Kelpdump: kits.xml: the output kits.xml is the input file itself; it is left "
                                         "unchanged; a .xml file is a scene document, which Kelppack compiles\n"},
    };
    // Nothing may be written in these cases, so one snapshot serves them all; a.xml, a.cs or a
    // readme.xml would show up as a difference.
    const Files before = filesOf(dir.path());
    for (const Case& c : cases) {
        const ProgramRun run = runProgramIn(dir.path(), c.program, c.words);
        EXPECT_EQ(run.status, 1) << c.words[0];
        EXPECT_EQ(run.standardError, c.standardError);
        EXPECT_EQ(filesOf(dir.path()), before) << c.words[0];
    }
}

TEST(Slips, BaseAddressSaysWhatItDid)
{
    TempDir dir;
    writeFile(dir / "kits.cs", kKitsScene);
    writeFile(dir / "players.cs", exampleBytes("players_fifa06.cs"));
    struct Case {
        std::vector<std::string> words;
        std::string standardError;
    };
    // A bad or useless base address brings a warning but leaves the status at 0. A number followed
    // by other characters is cut to its leading digits, and 0 is accepted silently.
    const Case cases[] = {
        {{"players.cs", "-baseAddress", "fifa11"},
         "Kelpdump: warning: -baseAddress fifa11 is neither a game id nor a number; no address comments (did you mean "
         "fifa10?)\n"},
        {{"players.cs", "-baseAddress", "12abc"}, "Kelpdump: warning: -baseAddress 12abc is read as 12\n"},
        {{"players.cs", "-baseAddress", "0"}, ""},
        {{"kits.cs", "--base-address=fifa10"},
         "Kelpdump: warning: -baseAddress has no effect: no scene of this run is FIFA06\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgramIn(dir.path(), KELPDUMP_PROGRAM, c.words, std::string());
        // Labels a failure with the address where it is a word of its own: 2 % 3 is 2, the third
        // word. The case with two words gives 2 % 2 = 0, which is kits.cs.
        EXPECT_EQ(run.status, 0) << c.words[2 % c.words.size()];
        EXPECT_EQ(run.standardError, c.standardError);
        // The next case may produce a different document for the same scene, and a leftover one
        // would then be kept as edited and turn the status to 1.
        fs::remove(dir / "players.xml");
        fs::remove(dir / "kits.xml");
    }
}

// A closed pipe is a failure with its reason, never the end of the program
// by a signal.
TEST(Slips, AClosedPipeIsAFailureWithItsReason)
{
    TempDir dir;
    writeFile(dir / "kits.cs", kKitsScene);
    // The read end is closed before the fork, so no process holds a reader and a write to the
    // other end fails at once. A program that leaves SIGPIPE at its default would be killed by
    // that write.
    int closed[2];
    ASSERT_EQ(::pipe(closed), 0);
    ::close(closed[0]);
    // Brings the child's standard error back to the test.
    int error[2];
    ASSERT_EQ(::pipe(error), 0);
    const pid_t child = ::fork();
    // The child leaves through exec or _exit, so it never returns into the test framework. The
    // codes 126 and 127 tell a failed chdir or exec from the status 1 expected of the program.
    if (child == 0) {
        ::dup2(closed[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        ::execl(KELPDUMP_PROGRAM, KELPDUMP_PROGRAM, "kits.cs", "-o", "-", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(closed[1]);
    ::close(error[1]);
    // The parent has closed its own write ends by now; otherwise the loop below would never see
    // the end of the data and would hang. Reading comes before waitpid so that the child cannot
    // block on a full pipe.
    std::string message;
    char chunk[512];
    for (ssize_t got; (got = ::read(error[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<std::size_t>(got));
    ::close(error[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED is false when a signal ended the child, which is the outcome this test rules out.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(message, "Kelpdump: kits.cs: cannot write to standard output: Broken pipe\n");
}

// Two runs into one folder at once (a script started twice) fail no file
// with a false reason, and every output is whole.
TEST(Slips, TwoRunsIntoOneFolderAtOnce)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "documents");
    // Odd numbers hold the kits scene and even ones the pitch scene, so s0.xml must equal the
    // pitch document and s1.xml the kits one. An output written under a wrong name would show.
    for (int k = 0; k < 300; ++k) writeFile(dir / "scenes" / ("s" + std::to_string(k) + ".cs"), k % 2 ? kKitsScene : kPitchScene);
    // Rounds 0 and 2 start with an empty documents folder, rounds 1 and 3 with the complete output
    // of the round before, so the runs meet both while creating files and over existing ones.
    for (int round = 0; round < 4; ++round) {
        ProgramRun first, second;
        const std::vector<std::string> words{"-i", "scenes", "-o", "documents"};
        // The thread fills second while this one fills first; neither result is read until after
        // the join.
        std::thread other([&] { second = runProgramIn(dir.path(), KELPDUMP_PROGRAM, words); });
        first = runProgramIn(dir.path(), KELPDUMP_PROGRAM, words);
        other.join();
        EXPECT_EQ(first.status, 0) << "round " << round << ": " << first.standardError;
        EXPECT_EQ(second.status, 0) << "round " << round << ": " << second.standardError;
        const Files documents = filesOf(dir / "documents");
        // The exact count also catches any temporary file left behind, and stops the test before
        // the lookups by name.
        ASSERT_EQ(documents.size(), 300u) << "round " << round;
        for (int k = 0; k < 300; ++k) {
            const std::string name = "s" + std::to_string(k) + ".xml";
            ASSERT_EQ(documents.at(name), k % 2 ? kKitsDocument : kPitchDocument) << name << ", round " << round;
        }
        if (round % 2 == 1) fs::remove_all(dir / "documents"), fs::create_directories(dir / "documents");
    }
}

// On a terminal a run over several files shows its progress on one line
// and ends with a summary; a terminal is made with script(1).
TEST(Slips, ATerminalShowsProgressAndASummary)
{
    if (std::system("script --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
    TempDir dir;
    writeFile(dir / "a.cs", kKitsScene);
    writeFile(dir / "b.cs", kPitchScene);
    writeFile(dir / "c.cs", "not a scene");
    const std::string command = std::string(KELPDUMP_PROGRAM) + " " + dir.path().string();
    // With -e script passes on the status of the command, so the failure of c.cs arrives as 1. The
    // terminal merges both output streams, which is why the error message is looked for in the
    // standard output too, and it turns line ends into \r\n.
    const ProgramRun run = runProgramIn(dir.path(), "/usr/bin/script", {"-q", "-e", "-c", command, "/dev/null"});
    EXPECT_EQ(run.status, 1);
    const std::string& shown = run.standardOutput;
    // The carriage return takes the cursor back to the start of the line, so the next progress
    // text overwrites this one.
    EXPECT_NE(shown.find("\r[1/3] " + (dir / "a.cs").string()), std::string::npos) << shown;
    EXPECT_NE(shown.find("Kelpdump: " + (dir / "c.cs").string() + ": not a scene file\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Kelpdump: 3 files: 2 converted, 1 failed, 0 with warnings\r\n"), std::string::npos) << shown;

    // This -q belongs to Kelpdump, inside the command string; the separate one is for script
    // itself.
    const ProgramRun quiet = runProgramIn(dir.path(), "/usr/bin/script", {"-q", "-e", "-c", command + " -q", "/dev/null"});
    EXPECT_EQ(quiet.standardOutput.find("[1/3]"), std::string::npos) << quiet.standardOutput;
    EXPECT_EQ(quiet.standardOutput.find("3 files"), std::string::npos) << quiet.standardOutput;
}

// A whole game tree with -r: the tree mirrored under -o, an edited document
// in a subfolder kept (that file fails alone), a link to a folder told.
TEST(Slips, ARecursiveRunKeepsTheRulesOfADirectoryRun)
{
    TempDir dir;
    fs::create_directories(dir / "game" / "season" / "old");
    fs::create_directories(dir / "out" / "season");
    fs::create_directories(dir / "elsewhere");
    writeFile(dir / "game" / "kits.cs", kKitsScene);
    // The extension in capitals is recognised as well, and the output is still named pitch.xml.
    writeFile(dir / "game" / "season" / "pitch.CS", kPitchScene);
    writeFile(dir / "game" / "season" / "old" / "kits2.cs", kKitsScene);
    writeFile(dir / "elsewhere" / "far.cs", kKitsScene);
    // If the link were followed, far.cs would be converted to out/season/linked/far.xml.
    fs::create_directory_symlink(dir / "elsewhere", dir / "game" / "season" / "linked");
    // Lies where the document of game/season/pitch.CS would go, so that one file is refused.
    writeFile(dir / "out" / "season" / "pitch.xml", kEdited);

    const ProgramRun run = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-r", "game", "-o", "out"});
    // The refused pitch.CS causes this status; the link brings a warning only.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError,
              "Kelpdump: game/season/linked: warning: a link to a folder; not followed\n"
              "Kelpdump: game/season/pitch.CS: out/season/pitch.xml exists and differs from this file's document "
              "(edited?); not replaced; -force replaces it\n");
    // filesOf lists a single level and shows a subfolder as "(directory)", so each level of the
    // mirrored tree is compared on its own. The old folder under out/season was made by the run.
    EXPECT_EQ(filesOf(dir / "out"), (Files{{"kits.xml", kKitsDocument}, {"season", "(directory)"}}));
    EXPECT_EQ(filesOf(dir / "out" / "season"), (Files{{"old", "(directory)"}, {"pitch.xml", kEdited}}));
    EXPECT_EQ(filesOf(dir / "out" / "season" / "old"), (Files{{"kits2.xml", kKitsDocument}}));
    EXPECT_FALSE(fs::exists(dir / "out" / "season" / "linked"));
}
