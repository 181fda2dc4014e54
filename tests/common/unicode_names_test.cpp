// Names outside ASCII, typed as UTF-8 on the command line, in single-file
// and directory mode and in messages. On Windows this goes through UTF-16
// paths; a conversion through the ANSI code page would turn most of these
// into question marks.

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/platform_text.h"
#include "common/run_conversions.h"
#include "run_words.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The wide spelling is compared on Windows alone; elsewhere wchar_t is usually 32 bits wide and
// paths are held as bytes.
struct UnicodeName {
    std::string utf8;
    std::wstring utf16;  // what Windows holds
};

// Latin with accents, CJK, Greek, a character beyond the BMP (a surrogate
// pair in UTF-16), and blanks.
const std::vector<UnicodeName>& names()
{
    // Bytes are escaped so that the source file's own encoding plays no part: ó is C3 B3 in UTF-8
    // but the single unit 00F3 in UTF-16. Tests pick entries 0 and 1 by index, so both must stay
    // outside ASCII.
    static const std::vector<UnicodeName> table{
        {"stadi\xC3\xB3n_\xC3\xBC", L"stadi\u00F3n_\u00FC"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", L"\u65E5\u672C\u8A9E"},
        {"\xCE\xB3\xCE\xAE\xCF\x80\xCE\xB5\xCE\xB4\xCE\xBF", L"\u03B3\u03AE\u03C0\u03B5\u03B4\u03BF"},
        {"pitch \xF0\x9F\x8F\x9F", L"pitch \U0001F3DF"},
    };
    return table;
}

// Copies the input unchanged, so the content of an output shows which input it was made from.
Converter copyingConverter()
{
    return [](const fs::path& input, const fs::path& output, const ConversionOptions& options, Warnings&) {
        // MessagesNameTheFileInUtf8 expects exactly this text after the path, so it carries no
        // system reason that would differ by platform.
        if (!fs::exists(input)) throw ConversionFailure("cannot open input file");
        const std::string text = readFile(input);
        AtomicOutputFile file(output, options);
        file.write(text.data(), text.size());
        file.commit();
    };
}

struct RunResult {
    ConversionSummary summary;
    std::string diagnostics;
};

RunResult run(const std::vector<std::string>& arguments)
{
    const WordsRun words = runWords(arguments, {".xml", ".cs"}, copyingConverter());
    return {words.summary, words.diagnostics};
}

// A directory is listed in no specified order, so the names are sorted as UTF-8 bytes; a list
// compared with the result must be in that order too.
std::vector<std::string> sortedUtf8Names(const fs::path& directory)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) found.push_back(utf8Text(entry.path().filename()));
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(UnicodeNames, PathsComeFromUtf8AndGoBackUnchanged)
{
    for (const UnicodeName& name : names()) {
        SCOPED_TRACE(name.utf8);
        // native() is a wide string on Windows and bytes elsewhere, hence the two comparisons; the
        // way back to UTF-8 must hold on both.
        const fs::path path = pathFromUtf8(name.utf8);
#ifdef _WIN32
        EXPECT_EQ(path.native(), name.utf16);
#else
        EXPECT_EQ(path.native(), name.utf8);
#endif
        EXPECT_EQ(utf8Text(path), name.utf8);
    }
}

TEST(UnicodeNames, SingleFileModeReadsAndWritesTheNamesTyped)
{
    for (const UnicodeName& name : names()) {
        SCOPED_TRACE(name.utf8);
        TempDir dir;
        const std::string folder = utf8Text(dir.path());
        // Goes through pathFromUtf8 because a path built straight from a std::string is read in
        // the ANSI code page on Windows.
        writeFile(dir.path() / pathFromUtf8(name.utf8 + ".xml"), "scene");
        const RunResult result = run({"-i", folder + "/" + name.utf8 + ".xml"});
        EXPECT_EQ(result.summary.converted, 1u) << result.diagnostics;
        EXPECT_EQ(readFile(dir.path() / pathFromUtf8(name.utf8 + ".cs")), "scene");
        // Compares the whole listing, so an output under a garbled name would show up as well. The
        // stems are equal, so ".cs" sorts before ".xml".
        EXPECT_EQ(sortedUtf8Names(dir.path()), (std::vector<std::string>{name.utf8 + ".cs", name.utf8 + ".xml"}));
    }
}

TEST(UnicodeNames, DirectoryModeKeepsEveryName)
{
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir.path() / pathFromUtf8(names()[1].utf8));  // the output folder has a name of its own
    std::vector<std::string> expected;
    for (const UnicodeName& name : names()) {
        // Each file holds its own name, so the last check would notice outputs whose contents were
        // swapped.
        writeFile(dir / "in" / pathFromUtf8(name.utf8 + ".xml"), name.utf8);
        expected.push_back(name.utf8 + ".cs");
    }
    std::sort(expected.begin(), expected.end());
    const fs::path output = dir.path() / pathFromUtf8(names()[1].utf8);

    const RunResult result = run({"-i", utf8Text(dir / "in"), "-o", utf8Text(output)});

    EXPECT_EQ(result.summary.converted, names().size()) << result.diagnostics;
    EXPECT_EQ(sortedUtf8Names(output), expected);
    for (const UnicodeName& name : names()) EXPECT_EQ(readFile(output / pathFromUtf8(name.utf8 + ".cs")), name.utf8);
}

TEST(UnicodeNames, MessagesNameTheFileInUtf8)
{
    TempDir dir;
    // The folder exists but the file is never written, which leads the converter to its "cannot
    // open" failure.
    const std::string missing = utf8Text(dir.path()) + "/" + names()[0].utf8 + ".xml";
    const RunResult result = run({"-i", missing});
    EXPECT_EQ(result.summary.failed, 1u);
    EXPECT_EQ(result.diagnostics, "Kelppack: " + utf8Text(pathFromUtf8(missing)) + ": cannot open input file\n");
}
