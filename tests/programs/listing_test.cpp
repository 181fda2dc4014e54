// Kelpdump -list: what a scene holds, on standard output, with no file
// written; warnings and failures as in a conversion.

#include "program_folders.h"
#include "program_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The example's counts, as its source document shows them: one entry with
// one texture block (one texture with two format arguments, two texture
// assignments) and one model block (one format argument, one variable), one
// debug entry, and nine distinct accessor names.
const std::string kKitsListing =
    "kits.cs\tlayout\tFIFA2004\n"
    "kits.cs\tbytes\t580\n"
    "kits.cs\tSceneEntry\t1\n"
    "kits.cs\tTexBlock\t1\n"
    "kits.cs\tTexture\t1\n"
    "kits.cs\tFormatArgument\t3\n"
    "kits.cs\tTextureAssignment\t2\n"
    "kits.cs\tModelBlock\t1\n"
    "kits.cs\tLayerOption\t0\n"
    "kits.cs\tVariable\t1\n"
    "kits.cs\tSceneCall\t0\n"
    "kits.cs\tDebugEntry\t1\n"
    "kits.cs\tAccessorName\t9\n"
    "kits.cs\tentry\thome & away\n";

}  // namespace

// Runs all cases in one folder holding a sound scene, a file that is no scene and a cut scene.
// Sharing it is possible because a listing must leave the folder as it was, which is checked after
// each case.
TEST(Listing, ListsWithoutWritingAndFailsAsAConversionWould)
{
    TempDir dir;
    writeFile(dir / "kits.cs", exampleBytes("kits_fifa2004.cs"));
    writeFile(dir / "readme.txt", "Scenes for the season.\n");
    writeFile(dir / "cut.cs", exampleBytes("stadium_fifa2005.cs").substr(0, 990));
    const auto before = filesOf(dir.path());
    struct Case {
        std::vector<std::string> words;
        int status;
        // An empty standardOutput means that the output is not compared, not that it must be
        // empty.
        std::string standardOutput, standardError;
    };
    // In the second case the bad file comes first: it gets its line and makes the status 1, yet
    // the scene after it is still listed in full. In the third, -q drops the warning of the cut
    // file and the status stays 0.
    const Case cases[] = {
        {{"-list", "kits.cs"}, 0, kKitsListing, ""},
        {{"-l", "readme.txt", "kits.cs"}, 1, kKitsListing, "Kelpdump: readme.txt: not a scene file\n"},
        {{"--list", "-q", "cut.cs"}, 0, "", ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgramIn(dir.path(), KELPDUMP_PROGRAM, c.words);
        EXPECT_EQ(run.status, c.status) << c.words[0] << " " << c.words[1];
        EXPECT_EQ(run.standardError, c.standardError);
        if (!c.standardOutput.empty()) {
            EXPECT_EQ(run.standardOutput, c.standardOutput);
        }
        EXPECT_EQ(filesOf(dir.path()), before);
    }
    // A file Kelpdump warns about gets its warnings, listing and all.
    const ProgramRun cut = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-l", "cut.cs"});
    // Unlike -check, a listing ends with 0 after a warning.
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.standardError,
              "Kelpdump: cut.cs: warning: the file ends at byte 990; 1 text runs past its end and is cut there\n");
    // Only the start is compared: the size is that of the cut file, 990, and the number of entries
    // is left open.
    EXPECT_EQ(cut.standardOutput.rfind("cut.cs\tlayout\tFIFA2005\ncut.cs\tbytes\t990\ncut.cs\tSceneEntry\t", 0), 0u)
        << cut.standardOutput;
}

TEST(Listing, TakesDirectoriesAndStandardInputAndRefusesAnOutput)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    writeFile(dir / "scenes" / "kits.cs", exampleBytes("kits_fifa2004.cs"));
    // The extension in capitals shows that a directory's scenes are found whatever the case of
    // .cs.
    writeFile(dir / "scenes" / "b.CS", exampleBytes("pitch_fifa2003.cs"));
    const ProgramRun folder = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-l", "scenes"});
    EXPECT_EQ(folder.status, 0) << folder.standardError;
    // By name: b.CS before kits.cs.
    EXPECT_EQ(folder.standardOutput.rfind("scenes/b.CS\tlayout\tFIFA2003\n", 0), 0u) << folder.standardOutput;
    // The second file is listed under its path as well, folder name included.
    EXPECT_NE(folder.standardOutput.find("scenes/kits.cs\tentry\thome & away\n"), std::string::npos);

    std::string fromStandardInput = kKitsListing;
    // Puts the name used for standard input into every line of the expected listing. The search
    // resumes at the replaced spot, and the loop ends because the new name does not contain the
    // old one.
    for (std::size_t at = 0; (at = fromStandardInput.find("kits.cs", at)) != std::string::npos;) {
        fromStandardInput.replace(at, 7, "<stdin>");
    }
    // The last argument is what the program reads from its standard input.
    const ProgramRun piped = runProgramIn(dir.path(), KELPDUMP_PROGRAM, {"-l", "-"}, exampleBytes("kits_fifa2004.cs"));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.standardOutput, fromStandardInput);

    const std::string refusal = "Kelpdump: -list writes the listing to standard output and no file; -o, -check and "
                                "-force do not go with it\n";
    // The third command line has no input at all and is still refused for the clash of options.
    // The first element spells out its type so that the list's element type can be deduced; the
    // others are bare braces.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"-l", "scenes", "-o", "out"}, {"-l", "-check", "scenes"}, {"--list", "--force"}}) {
        const ProgramRun refused = runProgramIn(dir.path(), KELPDUMP_PROGRAM, words);
        EXPECT_EQ(refused.status, 2) << words[1];
        EXPECT_EQ(refused.standardError, refusal);
    }
    // Listing belongs to Kelpdump; Kelppack refuses the option as a usage error.
    const ProgramRun kelppack = runProgramIn(dir.path(), KELPPACK_PROGRAM, {"-l", "scenes"});
    EXPECT_EQ(kelppack.status, 2);
    // Checked last, so it covers every run above: no document appeared beside the scenes.
    EXPECT_EQ(namesIn(dir / "scenes"), (std::vector<std::string>{"b.CS", "kits.cs"}));
}
