/*
 * Compiles small XML scene documents in temporary folders and checks the bytes written, the
 * failure reasons and the files left behind. One short valid document is shared by the cases, and
 * fifa2004HeaderOnly gives the bytes expected for it, so a change to the written format must be
 * made there too. Single documents go to compileScene directly or through compileFile. The folder
 * case hands compileScene to the command-line runner, which turns failures into counts and
 * diagnostics, and the last case compiles in memory without files.
 */
#include "compiler/compile_scene.h"

#include "byte_builder.h"
#include "common/command_line.h"
#include "common/conversion_failure.h"
#include "common/run_conversions.h"
#include "platform_differences.h"
#include "run_words.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#ifndef _WIN32
#include "pipe_feeder.h"
#endif

namespace {

constexpr std::string_view kFifa2004Document = R"(<SceneFile><Layout Type="FIFA2004" NumRenderSlots="4"/></SceneFile>)";

// Compiles as a plain run does: written, not strict.
void compileFile(const std::filesystem::path& input, const std::filesystem::path& output)
{
    Warnings warnings;
    compileScene(input, output, {}, warnings);
}

// The file expected for kFifa2004Document: four letters, where false leaves off the zero byte,
// then 12 + 11 words of 4 bytes, so 4 + 23 * 4 = 96 bytes. KeepsAChangedSceneFileWhenAsked also
// relies on a word coming last.
std::string fifa2004HeaderOnly()
{
    return ByteBuilder()
        .str("SGSM", false)
        .words({11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8})
        .words({0, 0, 96, 0, 96, 4, 0, 96, 0, 96, 0xFEDCBA98})
        .text();
}

TEST(CompileScene, WritesTheBinaryFile)
{
    TempDir dir;
    writeFile(dir / "scene.xml", kFifa2004Document);
    compileFile(dir / "scene.xml", dir / "scene.cs");
    EXPECT_EQ(readFile(dir / "scene.cs"), fifa2004HeaderOnly());
}

TEST(CompileScene, ReadsADocumentFromAPipe)
{
    // The pipe helper's header is left out on Windows, so the body must be compiled out there as
    // well as skipped.
    SKIP_ON_WINDOWS("FIFOs");
#ifndef _WIN32
    TempDir dir;
    PipeFeeder pipe(dir / "scene.xml", std::string(kFifa2004Document));
    compileFile(dir / "scene.xml", dir / "scene.cs");
    EXPECT_EQ(pipe.finish(), "");
    EXPECT_EQ(readFile(dir / "scene.cs"), fifa2004HeaderOnly());
#endif
}

TEST(CompileScene, ReportsAMissingInput)
{
    TempDir dir;
    try {
        compileFile(dir / "missing.xml", dir / "missing.cs");
        // Reached when nothing was thrown. It records the failure without leaving the test, so the
        // check on the output still runs.
        ADD_FAILURE() << "compiled";
    } catch (const ConversionFailure& failure) {
        EXPECT_EQ(std::string_view(failure.what()), "cannot open input file: No such file or directory");
        EXPECT_EQ(failure.location, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.cs"));
}

TEST(CompileScene, LeavesAnExistingOutputIntactWhenTheDocumentIsMalformed)
{
    TempDir dir;
    writeFile(dir / "scene.xml", "<SceneFile>\n  <Layout Type=\"FIFA2004\">\n</SceneFile>");
    writeFile(dir / "scene.cs", "previous");
    try {
        compileFile(dir / "scene.xml", dir / "scene.cs");
        ADD_FAILURE() << "compiled";
    } catch (const ConversionFailure& failure) {
        EXPECT_EQ(failure.location, ":3:3");
        EXPECT_EQ(std::string_view(failure.what()), "Start-end tags mismatch");
    }
    EXPECT_EQ(readFile(dir / "scene.cs"), "previous");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"scene.cs", "scene.xml"}));  // no temporary left
}

// Compiling again over a scene file: under keepDifferingOutput one that
// changed since is kept, also under -check; the very file the document
// gives is no failure.
TEST(CompileScene, KeepsAChangedSceneFileWhenAsked)
{
    const std::string compiled = fifa2004HeaderOnly();
    std::string changed = compiled;
    // Words are stored low byte first, so 0x98 of 0xFEDCBA98 becomes 0x99: the length stays the
    // same and one byte differs.
    changed[compiled.size() - 4] = '\x99';  // a byte of the last word
    const struct {
        const std::string& existing;
        bool differs;
    } cases[] = {{changed, true}, {compiled, false}};
    for (const bool check : {false, true}) {
        for (const auto& [existing, differs] : cases) {
            SCOPED_TRACE(std::string(check ? "-check" : "written") + (differs ? ", changed" : ", the same"));
            TempDir dir;
            writeFile(dir / "scene.xml", kFifa2004Document);
            writeFile(dir / "scene.cs", existing);
            // Stays empty unless ExistingOutputKept is thrown; another exception would escape and
            // fail the test.
            std::optional<std::filesystem::path> kept;
            try {
                Warnings warnings;
                compileScene(dir / "scene.xml", dir / "scene.cs", {.writeOutput = !check, .keepDifferingOutput = true},
                             warnings);
            } catch (const ExistingOutputKept& failure) {
                kept = failure.output;
            }
            EXPECT_EQ(kept, differs ? std::optional<std::filesystem::path>(dir / "scene.cs") : std::nullopt);
            // Holds in all four cases: a changed file is kept, and writing the same bytes again
            // would leave equal content.
            EXPECT_EQ(readFile(dir / "scene.cs"), existing);
            EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"scene.cs", "scene.xml"}));
        }
    }
}

TEST(CompileScene, ReportsAnOutputThatCannotBeWritten)
{
    TempDir dir;
    writeFile(dir / "scene.xml", kFifa2004Document);
    EXPECT_THROW(compileFile(dir / "scene.xml", dir / "no such folder" / "scene.cs"), ConversionFailure);
}

TEST(CompileScene, ReportsEachFailedDocumentOfADirectoryAndGoesOn)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "in");
    writeFile(dir / "in" / "a.xml", kFifa2004Document);
    writeFile(dir / "in" / "b.XML", "<SceneFile>\n<a></b>");
    // A valid document under another extension: no c.cs and a count of one converted show that it
    // was passed over, while b.XML is taken despite its capitals.
    writeFile(dir / "in" / "c.txt", kFifa2004Document);
    const std::string input = (dir / "in").string();
    const WordsRun run = runWords({"-i", input}, {".xml", ".cs"}, compileScene);
    EXPECT_EQ(run.summary.converted, 1u);
    EXPECT_EQ(run.summary.failed, 1u);
    EXPECT_EQ(run.diagnostics, "Kelppack: " + (dir / "in" / "b.XML").string() + ":2:6: Start-end tags mismatch\n");
    EXPECT_EQ(readFile(dir / "in" / "a.cs"), fifa2004HeaderOnly());
    EXPECT_FALSE(std::filesystem::exists(dir / "in" / "b.cs"));
    EXPECT_FALSE(std::filesystem::exists(dir / "in" / "c.cs"));
}

TEST(CompileDocument, StartsEveryDocumentWithoutAVersion)
{
    // The order matters: a version remembered from this call would let the next document, which
    // has no Type, compile instead of throwing.
    EXPECT_EQ(compileDocument(kFifa2004Document).size(), 96u);
    EXPECT_THROW(compileDocument(R"(<SceneFile><Layout NumRenderSlots="4"/></SceneFile>)"), ConversionFailure);
}

}  // namespace
