// Paths past the classic limit of 260 characters, in single-file and
// directory mode. On Windows they reach the file functions in the form
// that takes any length; messages still name them as typed.

#include "common/atomic_output.h"
#include "common/platform_files.h"
#include "common/platform_text.h"
#include "common/whole_file.h"
#include "run_words.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// Copies each input through the program's own reading and atomic output.
Converter copyingConverter()
{
    return [](const fs::path& input, const fs::path& output, const ConversionOptions& options, Warnings&) {
        std::string text;
        // The callback gets the size, makes text that long and hands out its buffer. The outer
        // resize runs after the read has returned and sets text to the length that the read
        // reports.
        text.resize(readWholeFile(input, [&](std::size_t size) {
            text.resize(size);
            return text.data();
        }));
        AtomicOutputFile file(output, options);
        file.write(text.data(), text.size());
        // Committing comes last, so an exception from write() leaves the function before anything
        // is committed.
        file.commit();
    };
}

// A folder under `base` whose path is at least 300 characters long, made
// one level at a time (in the form that takes such paths), with the
// folders `in` and `out` in it.
fs::path deepFolderIn(const fs::path& base)
{
    fs::path folder = base;
    // Each round adds a separator and 90 letters, and the length is measured in UTF-8 bytes: a
    // base of 40 grows to 131, 222 and 313, so the loop stops after the folders of a, b and c.
    // create_directory makes a single level, so each parent has to exist before its child, and
    // base before them all. folder keeps its ordinary form and is converted just for the call,
    // which lets the tests pass it on as a user would type it.
    for (char letter = 'a'; utf8Text(folder).size() < 300; ++letter) {
        folder /= std::string(90, letter);
        fs::create_directory(systemFilePath(folder));
    }
    fs::create_directory(systemFilePath(folder / "in"));
    fs::create_directory(systemFilePath(folder / "out"));
    return folder;
}

void writeDeep(const fs::path& path, const std::string& bytes)
{
    writeFile(systemFilePath(path), bytes);
}

std::string readDeep(const fs::path& path)
{
    return readFile(systemFilePath(path));
}

// The sorted names in `folder`. On Windows listed by the system itself:
// the standard library of this compiler lists the current folder instead
// of one given in the form for long paths.
std::vector<std::string> namesInDeep(const fs::path& folder)
{
#ifdef _WIN32
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // The wildcard is appended before the conversion, so the whole pattern gets the form for long
    // paths.
    const HANDLE listing = ::FindFirstFileW(systemFilePath(folder / L"*").c_str(), &found);
    // A folder that cannot be listed gives an empty list, which then fails the comparison in the
    // test; there is no handle to close.
    if (listing == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled found with the first entry, so the body runs before
    // FindNextFileW is asked for another.
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8Text(fs::path(name)));
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
    // The order in which the system lists names depends on the file system, and the tests compare
    // with sorted lists.
    std::sort(names.begin(), names.end());
    return names;
#else
    return namesIn(folder);
#endif
}

}  // namespace

TEST(LongPaths, SingleFileModeReadsAndReplacesPast260Characters)
{
    TempDir dir;
    const fs::path deep = deepFolderIn(dir.path());
    // A shorter path would let the test pass without reaching the limit, so it stops here.
    ASSERT_GE(utf8Text(deep).size(), 300u);
    writeDeep(deep / "stadium.xml", "stadium");
    writeDeep(deep / "stadium.cs", "old stadium");
    writeDeep(deep / "in" / "pitch.xml", "pitch");

    const WordsRun beside = runWords({utf8Text(deep / "stadium.xml")}, {".xml", ".cs"}, copyingConverter());
    const WordsRun named = runWords({"-i", utf8Text(deep / "in" / "pitch.xml"), "-o", utf8Text(deep / "out" / "named.cs")},
                                    {".xml", ".cs"}, copyingConverter());

    EXPECT_EQ(beside.summary.converted, 1u) << beside.diagnostics;
    EXPECT_EQ(beside.diagnostics, "");
    EXPECT_EQ(named.summary.converted, 1u) << named.diagnostics;
    EXPECT_EQ(named.diagnostics, "");
    EXPECT_EQ(readDeep(deep / "stadium.cs"), "stadium");
    EXPECT_EQ(readDeep(deep / "out" / "named.cs"), "pitch");
    // The exact list also shows that no temporary file is left beside the output.
    EXPECT_EQ(namesInDeep(deep), (std::vector<std::string>{"in", "out", "stadium.cs", "stadium.xml"}));
    EXPECT_EQ(namesInDeep(deep / "in"), (std::vector<std::string>{"pitch.xml"}));
    EXPECT_EQ(namesInDeep(deep / "out"), (std::vector<std::string>{"named.cs"}));
}

TEST(LongPaths, DirectoryModeListsAndWritesPast260Characters)
{
    TempDir dir;
    const fs::path deep = deepFolderIn(dir.path());
    writeDeep(deep / "in" / "kits.xml", "kits");
    writeDeep(deep / "in" / "pitch.xml", "pitch");
    writeDeep(deep / "in" / "notes.txt", "not an input");

    const WordsRun intoOut = runWords({"-i", utf8Text(deep / "in"), "-o", utf8Text(deep / "out")}, {".xml", ".cs"},
                                      copyingConverter());
    // The first run wrote to "out", so the outputs found in "in" come from this one: three files
    // were there and two are added. notes.txt is passed over because its extension is not .xml.
    const WordsRun beside = runWords({utf8Text(deep / "in")}, {".xml", ".cs"}, copyingConverter());

    EXPECT_EQ(intoOut.summary.converted, 2u) << intoOut.diagnostics;
    EXPECT_EQ(intoOut.diagnostics, "");
    EXPECT_EQ(beside.summary.converted, 2u) << beside.diagnostics;
    EXPECT_EQ(beside.diagnostics, "");
    EXPECT_EQ(namesInDeep(deep / "out"), (std::vector<std::string>{"kits.cs", "pitch.cs"}));
    EXPECT_EQ(readDeep(deep / "out" / "kits.cs"), "kits");
    EXPECT_EQ(readDeep(deep / "out" / "pitch.cs"), "pitch");
    EXPECT_EQ(namesInDeep(deep / "in"),
              (std::vector<std::string>{"kits.cs", "kits.xml", "notes.txt", "pitch.cs", "pitch.xml"}));
    EXPECT_EQ(readDeep(deep / "in" / "pitch.cs"), "pitch");
}

TEST(LongPaths, MessagesNameTheLongPathAsTyped)
{
    TempDir dir;
    const fs::path deep = deepFolderIn(dir.path());
    const std::string missing = utf8Text(deep) + "/missing.xml";
    const std::string empty = utf8Text(deep / "out");

    const WordsRun run = runWords({missing, empty}, {".xml", ".cs"}, copyingConverter());

    // The folder without inputs is a warning, so the missing file is the one failure. The warning
    // is printed first although the missing file is named first.
    EXPECT_EQ(run.summary.failed, 1u);
    EXPECT_EQ(run.diagnostics, "Kelppack: " + empty + ": warning: no file with the extension .xml in this directory\n"
                               "Kelppack: " + utf8Text(pathFromUtf8(missing)) +
                                   ": cannot open input file: No such file or directory\n");
}

// The form of a path that the file functions get, worked out by hand.
TEST(LongPaths, ALongPathReachesTheSystemInItsFullForm)
{
    struct Case {
        const char* what;
        std::wstring given;
        std::wstring expected;
    };
    const std::wstring x250(250, L'x');
    const std::wstring y250(250, L'y');
#ifdef _WIN32
    // The border lies between 247 and 248 characters: the drive with its backslash and 244 letters
    // stay as they are, and one letter more brings the prefix. Windows does not interpret a
    // prefixed path any further, so slashes must be turned and the steps . and .. resolved before
    // the prefix goes on. In the row with those steps x250 drops out, and the 258 characters left
    // still need the prefix. A path given with the prefix is taken unchanged, its .. included.
    const Case cases[] = {
        {"a short path", L"C:\\Games\\scenes\\stadium.cs", L"C:\\Games\\scenes\\stadium.cs"},
        {"247 characters", L"C:\\" + std::wstring(244, L'a'), L"C:\\" + std::wstring(244, L'a')},
        {"248 characters", L"C:\\" + std::wstring(245, L'a'), L"\\\\?\\C:\\" + std::wstring(245, L'a')},
        {"forward slashes", L"C:/Mods/" + x250 + L"/stadium.cs", L"\\\\?\\C:\\Mods\\" + x250 + L"\\stadium.cs"},
        {"steps . and ..", L"C:\\Mods\\.\\" + x250 + L"\\..\\" + y250, L"\\\\?\\C:\\Mods\\" + y250},
        {"a network path", L"\\\\server\\share\\" + x250, L"\\\\?\\UNC\\server\\share\\" + x250},
        {"a path given with the prefix", L"\\\\?\\C:\\Mods\\" + x250 + L"\\..\\y",
         L"\\\\?\\C:\\Mods\\" + x250 + L"\\..\\y"},
    };
#else
    // Every path is taken as it is.
    const Case cases[] = {
        {"a short path", L"/games/scenes/stadium.cs", L"/games/scenes/stadium.cs"},
        {"steps . and ..", L"/mods/./" + x250 + L"/../" + y250, L"/mods/./" + x250 + L"/../" + y250},
        {"a relative path", L"mods/" + x250, L"mods/" + x250},
    };
#endif
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(systemFilePath(fs::path(test.given)), fs::path(test.expected));
    }
}
