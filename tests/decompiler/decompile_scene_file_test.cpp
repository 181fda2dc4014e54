#include "common/conversion_failure.h"
#include "failure_reason.h"
#include "platform_differences.h"
#include "scene_image.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> headerOnlyFile()
{
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.numRenderSlots = 4}));
    return file.bytes;
}

// Decompiles as a plain run does (written, not strict) and returns the
// warnings.
Warnings decompileFile(const fs::path& input, const fs::path& output, const ConversionOptions& options = {})
{
    Warnings warnings;
    decompileScene(input, output, {}, options, warnings);
    return warnings;
}

TEST(DecompileSceneFile, WritesTheDocumentAndNothingElse)
{
    TempDir dir;
    writeFile(dir / "a.cs", headerOnlyFile());
    writeFile(dir / "a.xml", "an older document");
    EXPECT_TRUE(decompileFile(dir / "a.cs", dir / "a.xml").empty());
    EXPECT_EQ(readFile(dir / "a.xml"),
              asTextFile("<SceneFile>\n"
                         "    <Layout Type=\"FIFA2004\" NumRenderSlots=\"4\" Version=\"1.2\"></Layout>\n"
                         "</SceneFile>\n"));
    // The exact list of names matters: a temporary left beside the document would show up as a
    // third one.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.cs", "a.xml"}));
}

TEST(DecompileSceneFile, MissingInputFailsWithoutOutput)
{
    TempDir dir;
    EXPECT_EQ(failureOf([&] { decompileFile(dir / "missing.cs", dir / "missing.xml"); }),
              "cannot open input file: No such file or directory");
    // Were the output opened before the input, missing.xml would be left behind here.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(DecompileSceneFile, MalformedInputLeavesAnExistingOutputAlone)
{
    TempDir dir;
    SceneImage file;
    // Five entries of 108 bytes need 540 bytes, while the file is a bare header of 96. The count
    // is refused, and this must happen before the old document is touched.
    file.at(0, header(SceneVersion::FIFA2005, {.sceneEntryCount = 5, .sceneEntriesOffset = 96}));
    writeFile(dir / "bad.cs", file.bytes);
    writeFile(dir / "bad.xml", "an older document");
    EXPECT_EQ(failureOf([&] { decompileFile(dir / "bad.cs", dir / "bad.xml"); }),
              "malformed scene file: SceneEntryCount 5 needs 540 bytes but the file has 96 bytes");
    EXPECT_EQ(readFile(dir / "bad.xml"), "an older document");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"bad.cs", "bad.xml"}));
}

// The magic, then bytes that are no layout signature.
constexpr std::string_view kUnknownLayout = "SGSMnot a layout";

TEST(DecompileSceneFile, WhatIsNoSceneFileIsRefusedAndNothingIsWritten)
{
    const std::string notASceneFile = "not a scene file";
    const std::string xmlDocument = "this is an XML document; Kelppack compiles documents";
    using namespace std::string_literals;
    // A '<' as the first character after an optional byte-order mark and blanks makes the input an
    // XML document, read in the encoding the mark names. Other inputs without the full magic are
    // no scene file. So is one shorter than the four-byte magic, whatever it holds: "<a>" has only
    // 3 bytes.
    const struct {
        std::string what;
        // Some inputs hold zero bytes, so their literals carry the s suffix, which keeps the full
        // length. Without it "\xFF\xFE<\0S\0" would end at its first zero and be 3 bytes long
        // instead of 6.
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", notASceneFile},
        {"one byte", "S", notASceneFile},
        {"shorter than the magic", "SGS", notASceneFile},
        {"a '<' shorter than the magic", "<a>", notASceneFile},
        {"wrong magic", "SGSN\x0B\0\0\0"s, notASceneFile},
        {"magic in the other byte order", "MSGS", notASceneFile},
        {"text", "Read me first.\n", notASceneFile},
        {"blanks only", " \t\r\n  ", notASceneFile},
        {"text before a '<'", "  x<SceneFile>", notASceneFile},
        {"an XML declaration", "<?xml version=\"1.0\"?>\n<SceneFile/>", xmlDocument},
        {"a root element", "<SceneFile>", xmlDocument},
        {"blanks before the '<'", " \t\r\n<SceneFile>", xmlDocument},
        {"UTF-8 byte-order mark and blanks", "\xEF\xBB\xBF \n<SceneFile>", xmlDocument},
        {"UTF-8 byte-order mark and text", "\xEF\xBB\xBFtext", notASceneFile},
        {"UTF-16 LE byte-order mark", "\xFF\xFE<\0S\0"s, xmlDocument},
        {"UTF-16 LE byte-order mark and blanks", "\xFF\xFE \0\n\0<\0"s, xmlDocument},
        {"UTF-16 BE byte-order mark", "\xFE\xFF\0<\0S"s, xmlDocument},
        {"UTF-16 BE byte-order mark and blanks", "\xFE\xFF\0\t\0\r\0<"s, xmlDocument},
        // The byte of '<' begins the unit, which is U+203C or U+3C20.
        {"UTF-16 LE byte-order mark and U+203C", "\xFF\xFE\x3C\x20"s, notASceneFile},
        {"UTF-16 BE byte-order mark and U+3C20", "\xFE\xFF\x3C\x20"s, notASceneFile},
        {"UTF-16 LE byte-order mark, text", "\xFF\xFEx\0<\0"s, notASceneFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(failureOf([&] { decompileToText(bytes, {}); }), c.reason);

        // The same as a file, written, checked and over an existing output:
        // no file is made or changed.
        TempDir dir;
        writeFile(dir / "in.cs", c.bytes);
        EXPECT_EQ(failureOf([&] { decompileFile(dir / "in.cs", dir / "new.xml"); }), c.reason);
        // A check must fail for the same reason as a written run.
        EXPECT_EQ(failureOf([&] { decompileFile(dir / "in.cs", dir / "new.xml", {.writeOutput = false}); }),
                  c.reason);
        writeFile(dir / "old.xml", "an older document");
        EXPECT_EQ(failureOf([&] { decompileFile(dir / "in.cs", dir / "old.xml"); }), c.reason);
        EXPECT_EQ(readFile(dir / "old.xml"), "an older document");
        // new.xml would appear here if either of the first two runs had made it.
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"in.cs", "old.xml"}));
    }
}

TEST(DecompileSceneFile, UnrecognisedFileGetsTheUnknownDocumentAndAWarning)
{
    TempDir dir;
    // The magic is present, which is enough for the file not to be refused; the text after it
    // matches no layout, which leads to the UNKNOWN document.
    writeFile(dir / "x.cs", kUnknownLayout);
    const Warnings warnings = decompileFile(dir / "x.cs", dir / "x.xml");
    EXPECT_EQ(readFile(dir / "x.xml"),
              asTextFile("<SceneFile>\n"
                         "    <Layout Type=\"UNKNOWN\" Version=\"1.2\"></Layout>\n"
                         "</SceneFile>\n"));
    // Stops the test if the list is empty, as the next lines read warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].location, "");
    EXPECT_EQ(warnings[0].message, "not a recognised scene file; decompiled as an UNKNOWN document");
}

TEST(DecompileSceneFile, CheckingCreatesNoFileAtAll)
{
    TempDir dir;
    writeFile(dir / "x.cs", kUnknownLayout);
    writeFile(dir / "a.cs", headerOnlyFile());
    writeFile(dir / "a.xml", "an older document");
    // The warning is found as in a written run, and the folder is watched
    // for any file, temporaries included.
    EXPECT_EQ(decompileFile(dir / "x.cs", dir / "x.xml", {.writeOutput = false}).size(), 1u);
    // The existing document differs from what a.cs gives, but without keepDifferingOutput that is
    // no failure.
    EXPECT_TRUE(decompileFile(dir / "a.cs", dir / "a.xml", {.writeOutput = false}).empty());
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.cs", "a.xml", "x.cs"}));
    EXPECT_EQ(readFile(dir / "a.xml"), "an older document");
}

// Decompiling again over a document: under keepDifferingOutput an edited
// one is kept, also under -check; the very document the file gives is no
// failure, and written again under a written run.
TEST(DecompileSceneFile, KeepsAnEditedDocumentWhenAsked)
{
    const std::string document = asTextFile("<SceneFile>\n"
                                            "    <Layout Type=\"FIFA2004\" NumRenderSlots=\"4\" Version=\"1.2\"></Layout>\n"
                                            "</SceneFile>\n");
    const std::string edited = asTextFile("<SceneFile>\n"
                                          "    <Layout Type=\"FIFA2004\" NumRenderSlots=\"8\" Version=\"1.2\"></Layout>\n"
                                          "</SceneFile>\n");
    const struct {
        // A reference, so both strings above must outlive the table.
        const std::string& existing;
        bool differs;
    } cases[] = {{edited, true}, {document, false}};
    for (const bool check : {false, true}) {
        for (const auto& [existing, differs] : cases) {
            SCOPED_TRACE(std::string(check ? "-check" : "written") + (differs ? ", edited" : ", the same"));
            TempDir dir;
            writeFile(dir / "a.cs", headerOnlyFile());
            writeFile(dir / "a.xml", existing);
            // Stays empty unless the run throws. Only ExistingOutputKept is caught; another
            // exception would fail the test.
            std::optional<fs::path> kept;
            try {
                decompileFile(dir / "a.cs", dir / "a.xml", {.writeOutput = !check, .keepDifferingOutput = true});
            } catch (const ExistingOutputKept& failure) {
                kept = failure.output;
            }
            EXPECT_EQ(kept, differs ? std::optional<fs::path>(dir / "a.xml") : std::nullopt);
            // Holds in all four combinations: the edited text was kept, and a rewritten one has
            // the same bytes.
            EXPECT_EQ(readFile(dir / "a.xml"), existing);
            EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.cs", "a.xml"}));
        }
    }
}

TEST(DecompileSceneFile, StrictLeavesTheOutputOfAFileWithAWarningAlone)
{
    TempDir dir;
    writeFile(dir / "x.cs", kUnknownLayout);
    writeFile(dir / "x.xml", "an older document");
    try {
        decompileFile(dir / "x.cs", dir / "x.xml", {.failOnWarning = true});
        ADD_FAILURE() << "written";
    } catch (const ConversionFailure& failure) {
        // The view compares the characters; two char pointers would be compared by address.
        EXPECT_EQ(std::string_view(failure.what()), "not written: 1 warning under -strict");
    }
    EXPECT_EQ(readFile(dir / "x.xml"), "an older document");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"x.cs", "x.xml"}));
}

TEST(DecompileSceneFile, LongStringsStreamThroughTheBuffer)
{
    // A name of 3 MiB plain bytes followed by 400000 ampersands, each of
    // which grows to five bytes.
    const std::string plain(3 << 20, 'n');
    // Escaped, these take 2000000 bytes, after the 3145728 plain ones.
    const std::string ampersands(400000, '&');
    SceneImage file;
    file.at(0, header(SceneVersion::FIFA2004, {.sceneEntryCount = 1, .sceneEntriesOffset = 96}));
    // The entry takes 104 bytes from 96, so 200 is the first free byte for its name.
    file.at(96, entry(SceneVersion::FIFA2004, {.nameOffset = 200}));
    file.text(200, plain + ampersands);
    TempDir dir;
    writeFile(dir / "long.cs", file.bytes);
    decompileFile(dir / "long.cs", dir / "long.xml");

    std::string escaped;
    for (std::size_t i = 0; i < ampersands.size(); ++i) escaped += "&amp;";
    // Comparing the whole text shows a byte lost or repeated wherever the output was split.
    EXPECT_EQ(readFile(dir / "long.xml"),
              asTextFile(document("    <Layout Type=\"FIFA2004\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({"    <SceneEntries>",
                              "        <SceneEntry Name=\"" + plain + escaped + "\" ObjectId=\"0\" RenderSlot=\"0\">",
                              "        </SceneEntry>", "    </SceneEntries>"}))));
}

}  // namespace
