// -r: a directory input's subfolders at any depth, the tree mirrored under
// -o or each output beside its input; links to folders told, not followed.

#include "common/run_conversions.h"
#include "platform_differences.h"
#include "run_words.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every file below `root` with its bytes, by its path relative to `root`
// ("sub/b.cs"); folders as "sub/".
std::map<std::string, std::string> treeOf(const fs::path& root)
{
    // The map orders its entries by path, so two trees compare equal whatever order the iterator
    // walks them in.
    std::map<std::string, std::string> tree;
    // By default this iterator does not descend into links to folders, so what lies behind one is
    // not listed.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        // Asked before is_directory(), which looks through a link: the other way round, sub/linked
        // would be recorded as the folder "sub/linked/".
        if (entry.is_symlink()) {
            tree[relative] = "(link)";
        } else if (entry.is_directory()) {
            // The trailing slash gives a folder an entry of its own, so an empty folder made by a
            // run shows up in the comparison.
            tree[relative + "/"] = "";
        } else {
            tree[relative] = readFile(entry.path());
        }
    }
    return tree;
}

// A three-level tree with mixed-case extensions, a file of another kind,
// an empty subfolder and a link to a folder outside it.
struct GameTree {
    TempDir dir;
    GameTree()
    {
        fs::create_directories(dir / "game" / "sub" / "deeper");
        fs::create_directories(dir / "game" / "empty");
        fs::create_directories(dir / "elsewhere");
        writeFile(dir / "game" / "a.xml", "a");
        writeFile(dir / "game" / "sub" / "B.XML", "b");
        writeFile(dir / "game" / "sub" / "notes.txt", "n");
        writeFile(dir / "game" / "sub" / "deeper" / "c.Xml", "c");
        writeFile(dir / "elsewhere" / "d.xml", "d");
        // The link's target holds d.xml, so a run that followed the link would convert four files
        // instead of three and leave a d.cs in elsewhere.
        fs::create_directory_symlink(dir / "elsewhere", dir / "game" / "sub" / "linked");
    }
};

// The converter itself honours writeOutput. Under -check it returns without writing, and the file
// still counts as converted.
const Converter kCopying = [](const fs::path& input, const fs::path& output, const ConversionOptions& options,
                              Warnings&) {
    if (options.writeOutput) writeFile(output, "converted " + readFile(input));
};

}  // namespace

TEST(RecursiveRuns, MirrorTheTreeUnderTheOutputFolder)
{
    SKIP_ON_WINDOWS("symbolic links to folders");
    GameTree tree;
    fs::create_directories(tree.dir / "out");
    const std::string game = (tree.dir / "game").string(), out = (tree.dir / "out").string();
    // Taken before the run and compared after it, to show that with -o nothing is added to or
    // changed in the input tree.
    const auto before = treeOf(tree.dir / "game");

    const WordsRun run = runWords({"-r", game, "-o", out}, {".xml", ".cs"}, kCopying);
    EXPECT_EQ(run.diagnostics, "Kelppack: " + game + "/sub/linked: warning: a link to a folder; not followed\n");
    EXPECT_EQ(run.summary.converted, 3u);
    // There is no "empty/" entry, because a folder without a matching file is not mirrored;
    // notes.txt and the link leave no trace either.
    EXPECT_EQ(treeOf(tree.dir / "out"), (std::map<std::string, std::string>{{"a.cs", "converted a"},
                                                                             {"sub/", ""},
                                                                             {"sub/B.cs", "converted b"},
                                                                             {"sub/deeper/", ""},
                                                                             {"sub/deeper/c.cs", "converted c"}}));
    EXPECT_EQ(treeOf(tree.dir / "game"), before);

    // A check makes no folder.
    fs::create_directories(tree.dir / "checked");
    // The target folder starts empty, so a mirrored "sub" made during the check would already fail
    // the is_empty test below.
    const WordsRun check = runWords({"--recursive", "-check", game, "-o", (tree.dir / "checked").string()},
                                    {".xml", ".cs"}, kCopying);
    EXPECT_EQ(check.summary.converted, 3u);
    EXPECT_EQ(check.summary.failed, 0u) << check.diagnostics;
    EXPECT_TRUE(fs::is_empty(tree.dir / "checked"));
}

TEST(RecursiveRuns, WithoutAnOutputEachGoesBesideItsInput)
{
    SKIP_ON_WINDOWS("symbolic links to folders");
    GameTree tree;
    const std::string game = (tree.dir / "game").string();
    const WordsRun run = runWords({"-q", "-r", game}, {".xml", ".cs"}, kCopying);
    EXPECT_EQ(run.summary.converted, 3u);
    EXPECT_EQ(readFile(tree.dir / "game" / "sub" / "deeper" / "c.cs"), "converted c");
    EXPECT_EQ(readFile(tree.dir / "game" / "sub" / "B.cs"), "converted b");
    // An output beside an input reached through sub/linked would land in elsewhere, so a missing
    // d.cs there shows that the link was not followed.
    EXPECT_FALSE(fs::exists(tree.dir / "elsewhere" / "d.cs"));

    // Without -r the subfolders stay as they were.
    GameTree flat;
    // A fresh tree is used because the first one already holds sub/B.cs. Here a.xml is the one
    // match, and since sub is not entered its link brings no warning.
    const WordsRun one = runWords({(flat.dir / "game").string()}, {".xml", ".cs"}, kCopying);
    EXPECT_EQ(one.summary.converted, 1u);
    EXPECT_EQ(one.diagnostics, "");
    EXPECT_FALSE(fs::exists(flat.dir / "game" / "sub" / "B.cs"));
}

TEST(RecursiveRuns, AnOutputInsideTheTreeIsRefused)
{
    SKIP_ON_WINDOWS("symbolic links to folders");
    GameTree tree;
    const std::string game = (tree.dir / "game").string();
    // Both a direct subfolder and one two levels down are tried, so a test of the output's parent
    // alone would not be enough.
    for (const fs::path& inside : {tree.dir / "game" / "sub", tree.dir / "game" / "sub" / "deeper"}) {
        try {
            runWords({"-r", game, "-o", inside.string()}, {".xml", ".cs"}, kCopying);
            ADD_FAILURE() << "ran with -o " << inside;
        } catch (const CommandLineRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), "-o " + inside.string() + " lies inside the folder " + game +
                                                       ", which -r converts; choose an output folder outside it");
        }
    }
    // The input folder itself is beside the inputs, as without -o; a
    // folder whose name only begins like the input's is outside it.
    fs::create_directories(tree.dir / "game2");
    // The .cs files this run leaves in game do not match .xml, so the next run over the same tree
    // again finds three inputs.
    EXPECT_EQ(runWords({"-q", "-r", game, "-o", game}, {".xml", ".cs"}, kCopying).summary.converted, 3u);
    EXPECT_EQ(runWords({"-q", "-r", game, "-o", (tree.dir / "game2").string()}, {".xml", ".cs"}, kCopying)
                  .summary.converted,
              3u);
    EXPECT_EQ(readFile(tree.dir / "game2" / "sub" / "deeper" / "c.cs"), "converted c");
}

TEST(RecursiveRuns, ATreeWithoutAMatchingFileIsToldOnce)
{
    TempDir dir;
    fs::create_directories(dir / "game" / "sub");
    writeFile(dir / "game" / "sub" / "notes.txt", "n");
    const std::string game = (dir / "game").string();
    const WordsRun run = runWords({"-r", game}, {".xml", ".cs"}, kCopying);
    // The folder and its subfolder both lack a match, yet there is one warning, for the folder
    // that was named, and the summary counts one as well.
    EXPECT_EQ(run.diagnostics,
              "Kelppack: " + game + ": warning: no file with the extension .xml in this directory or below it\n");
    EXPECT_EQ(run.summary.directoriesWithoutInput, 1u);
}
