// Which existing outputs a run keeps, and how it says so: a document is
// where a user's edits live, so any existing document that differs from
// the new one is kept; a scene file is a build product, kept only when it
// differs and was changed after its document (by a game update). The
// comparison itself is the output file's; here the run's decision and its
// words.

#include "common/conversion_failure.h"
#include "common/run_conversions.h"
#include "run_words.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace {

// Records whether the run asked to keep a differing output, and keeps one
// when asked and the existing file says "edited".
struct KeepingConverter {
    std::vector<bool> askedToKeep;

    Converter converter()
    {
        return [this](const fs::path&, const fs::path& output, const ConversionOptions& options, Warnings&) {
            askedToKeep.push_back(options.keepDifferingOutput);
            if (options.keepDifferingOutput && fs::exists(output) && readFile(output) == "edited") {
                throw ExistingOutputKept(output);
            }
            if (options.writeOutput) writeFile(output, "new");
        };
    }
};

void setAge(const fs::path& path, std::chrono::seconds beforeNow)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - beforeNow);
}

}  // namespace

TEST(KeptOutputs, TheRunAsksToKeepWhatItsProgramMustKeep)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        bool outputsAreEdited;
        std::chrono::seconds inputAge, outputAge;  // before now; the output 0: absent
        bool force;
        bool keep;
    };
    const Case cases[] = {
        {"a document, older than its scene", true, 10s, 100s, false, true},
        {"a document, newer than its scene", true, 100s, 10s, false, true},
        {"a document under -force", true, 10s, 100s, true, false},
        {"a scene file changed long after its document", false, 100s, 10s, false, true},
        {"a scene file changed 3 s after its document", false, 13s, 10s, false, true},
        {"a scene file changed 1 s after its document", false, 11s, 10s, false, false},
        {"a scene file older than its document", false, 10s, 100s, false, false},
        {"a scene file changed after its document, -force", false, 100s, 10s, true, false},
        {"no scene file yet", false, 100s, 0s, false, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir / "stadium.in", "s");
        setAge(dir / "stadium.in", c.inputAge);
        if (c.outputAge != 0s) {
            writeFile(dir / "stadium.out", "old");
            setAge(dir / "stadium.out", c.outputAge);
        }
        KeepingConverter recorder;
        std::vector<std::string> words{(dir / "stadium.in").string()};
        if (c.force) words.push_back("-force");
        runWords(words, {.inputExtension = ".in", .outputExtension = ".out", .outputsAreEdited = c.outputsAreEdited},
                 recorder.converter());
        EXPECT_EQ(recorder.askedToKeep, std::vector<bool>{c.keep}) << c.what;
    }
}

TEST(KeptOutputs, AKeptOutputFailsItsInputInTheProgramsWordsAndTheRunGoesOn)
{
    TempDir dir;
    writeFile(dir / "stadium.cs", "s");
    writeFile(dir / "stadium.xml", "edited");
    writeFile(dir / "pitch.cs", "p");
    struct Case {
        std::vector<std::string> extraWords;
        std::string message;
    };
    const std::string stadium = (dir / "stadium.cs").string(), document = (dir / "stadium.xml").string();
    const Case cases[] = {
        {{}, "Kelppack: " + stadium + ": " + document +
                 " exists and differs from this file's document (edited?); not replaced; -force replaces it\n"},
        {{"-check"}, "Kelppack: " + stadium + ": " + document +
                         " exists and differs from this file's document (edited?); it would not be replaced; -force "
                         "replaces it\n"},
    };
    for (const Case& c : cases) {
        KeepingConverter recorder;
        std::vector<std::string> words{stadium, (dir / "pitch.cs").string()};
        words.insert(words.end(), c.extraWords.begin(), c.extraWords.end());
        const WordsRun run =
            runWords(words, {.inputExtension = ".cs", .outputExtension = ".xml", .outputsAreEdited = true},
                     recorder.converter());
        EXPECT_EQ(run.diagnostics, c.message);
        EXPECT_EQ(run.summary.failed, 1u);
        EXPECT_EQ(run.summary.converted, 1u);
        EXPECT_EQ(readFile(dir / "stadium.xml"), "edited");
    }
    EXPECT_EQ(readFile(dir / "pitch.xml"), "new");

    // The words of the scene file's side.
    writeFile(dir / "kits.xml", "k");
    setAge(dir / "kits.xml", std::chrono::seconds(100));
    writeFile(dir / "kits.cs", "edited");
    KeepingConverter recorder;
    const WordsRun run = runWords({(dir / "kits.xml").string()}, {".xml", ".cs"}, recorder.converter());
    EXPECT_EQ(run.diagnostics, "Kelppack: " + (dir / "kits.xml").string() + ": " + (dir / "kits.cs").string() +
                                   " exists, differs from this document's scene file and was changed after the "
                                   "document (a game update?); not replaced; -force replaces it\n");
    EXPECT_EQ(readFile(dir / "kits.cs"), "edited");
}
