// The schemas Kelpdump prints, checked with an independent validator
// (xmllint): the documents Kelpdump writes validate against the schema of
// their layout, a document that validates compiles without a warning, and
// of the slips Kelppack warns about, the schema refuses those it can state.

#include "compiler/compile_scene.h"
#include "compiler/write_scene.h"
#include "decompiler/decompile_scene.h"
#include "decompiler/scene_schema.h"
#include "files.h"
#include "program_run.h"
#include "scene_generator.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests write a schema and documents into a temporary folder, run xmllint on them as a
// separate program and compare its verdict with the warnings of compileDocument. The parameterized
// test turns generated models into binary files and those into documents, adds the example of the
// layout and validates them all in one run. The other test changes one hand-written document by a
// single text replacement at a time. Both first write the schema with writeSchema, since validate
// needs it on disk.
constexpr std::uint64_t kSeeds = 6;

// `messages` holds what xmllint wrote to its standard error, so that a failed expectation can show
// the reason.
struct Validation {
    bool valid = false;
    std::string messages;
};

// xmllint's verdict on `documents`, all of them under `schema`.
Validation validate(const fs::path& schema, const std::vector<fs::path>& documents)
{
    // With --noout xmllint does not print the parsed documents back.
    std::vector<std::string> words{"--noout", "--schema", schema.string()};
    for (const fs::path& document : documents) words.push_back(document.string());
    // KELP_XMLLINT has to be a path, because runProgramIn starts it with execv, which does not
    // search PATH. The empty folder keeps the current one.
    const ProgramRun run = runProgramIn({}, KELP_XMLLINT, words);
    // One refused document is enough to make the exit status nonzero for the whole run. A program
    // that could not start also counts as not valid, so a test that expects a refusal must first
    // see a document accepted.
    return {run.status == 0, run.standardError};
}

// The file is named after the layout, and the tests put this same name into the documents that
// point to their schema.
fs::path writeSchema(const TempDir& dir, SceneVersion version)
{
    const fs::path schema = dir / (std::string(versionName(version)) + ".xsd");
    writeFile(schema, sceneSchema(version));
    return schema;
}

// The root's start tag with the attributes by which an editor finds the
// schema.
std::string namingItsSchema(std::string document, std::string_view schemaFile)
{
    const std::string root = "<SceneFile>";
    // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(document.starts_with(root));
    // The documents have no namespace, hence noNamespaceSchemaLocation. `schemaFile` is a bare
    // file name, which is resolved against the folder of the document, so both belong in the same
    // folder.
    document.replace(0, root.size(),
                     "<SceneFile xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:noNamespaceSchemaLocation=\"" +
                         std::string(schemaFile) + "\">");
    return document;
}

// Adds nothing to the base class; it only carries the layout that GetParam() returns.
class SchemaOfEachLayout : public testing::TestWithParam<SceneVersion> {};

// Generated scenes with names in UTF-8 (an XML reader refuses other bytes),
// with and without the format's losses and with and without address
// comments, and the example of the layout.
TEST_P(SchemaOfEachLayout, ValidatesTheDocumentsKelpdumpWrites)
{
    TempDir dir;
    const fs::path schema = writeSchema(dir, GetParam());
    // The nonzero base address also tells this module from the plain one in the check further
    // down.
    const GameModule withComments{.ModuleName = "FIFA10.exe", .BaseAddress = 0x9C8868};
    std::vector<fs::path> documents;
    for (const bool avoidLosses : {true, false}) {
        for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
            GeneratedScene scene =
                generateScene(seed, GetParam(), {.avoidFormatLosses = avoidLosses, .namesInUtf8 = true, .size = 6});
            const BinaryBuffer file = writeScene(scene.model, scene.version);
            for (const GameModule& module : {GameModule{}, withComments}) {
                const std::string document = decompileToText(file.bytes(), module);
                // The name is built before push_back adds to the list, so the documents are
                // numbered from scene0.xml on without a repeat across the three loops.
                documents.push_back(dir / ("scene" + std::to_string(documents.size()) + ".xml"));
                writeFile(documents.back(), document);
                if (avoidLosses && module.BaseAddress == 0) {
                    // What validates compiles without a warning, also when
                    // it names its schema.
                    Warnings warnings;
                    // The left side compiles the document with the schema attributes in its root,
                    // the right side without them: the attributes may neither change the compiled
                    // bytes nor cause a warning.
                    EXPECT_EQ(compileDocument(namingItsSchema(document, schema.filename().string()), warnings),
                              compileDocument(document));
                    // GoogleTest evaluates the streamed message only when the expectation fails,
                    // so front() is not called on an empty list.
                    EXPECT_TRUE(warnings.empty()) << warnings.front().location << ": " << warnings.front().message;
                }
            }
        }
    }
    for (const fs::directory_entry& example : fs::directory_iterator(KELP_EXAMPLES_DIR)) {
        if (example.path().extension() != ".cs") continue;
        const std::string bytes = readFile(example.path());
        // The bytes are passed as a view into the string `bytes`, which must therefore outlive the
        // call.
        const std::string document =
            decompileToText({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, GameModule{});
        // The examples of all layouts share one folder, and the printed Type attribute picks those
        // of this layout. The quotes make it match the whole name, not the beginning of a longer
        // one.
        if (document.find("Type=\"" + std::string(versionName(GetParam())) + "\"") == std::string::npos) continue;
        documents.push_back(dir.path() / example.path().filename().replace_extension(".xml"));
        writeFile(documents.back(), namingItsSchema(document, schema.filename().string()));
    }
    // Two loss settings, 6 seeds and two modules give 24 documents, and the one example of the
    // layout makes 25. Without this count a missing example would go unnoticed.
    ASSERT_EQ(documents.size(), 4 * kSeeds + 1);
    const Validation validation = validate(schema, documents);
    EXPECT_TRUE(validation.valid) << validation.messages;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, SchemaOfEachLayout, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             // GoogleTest appends this to the test's name, so it must be distinct
                             // for each layout and consist of letters, digits and underscores.
                             return std::string(versionName(info.param));
                         });

// A FIFA2005 document as Kelpdump writes it, which the slips below change.
const std::string kDocument = R"(<SceneFile>
    <Layout Type="FIFA2005" NumRenderSlots="20" Version="1.2"></Layout>
    <SceneEntries>
        <SceneEntry Name="crowd" PoolName="stadium" ObjectId="7" BoundingCenter="0,1.5,-2" BoundingRadius="10" RenderSlot="3">
            <TransformAccessor>XFORM</TransformAccessor>
            <TexBlocks>
                <TexBlock Name="sky">
                    <TextureAssignments>
                        <TextureAssignment TargetTag="DIFF">
                            <SourceTagAccessor>SKYTEX</SourceTagAccessor>
                        </TextureAssignment>
                    </TextureAssignments>
                </TexBlock>
            </TexBlocks>
            <ModelBlocks>
                <ModelBlock NameFormat="seat_%d" RenderSlot="2" Order="1" LevelOfDetail="0">
                    <ModelTransformAccessor>SEAT</ModelTransformAccessor>
                </ModelBlock>
            </ModelBlocks>
        </SceneEntry>
    </SceneEntries>
    <SceneCalls>
        <SceneCall TargetEntry="crowd"></SceneCall>
    </SceneCalls>
    <DebugEntries>
        <DebugEntry VarName="speed" LayerName="main" VarType="list { 1,2,30 }">
            <ValueAccessor>SPD</ValueAccessor>
        </DebugEntry>
    </DebugEntries>
</SceneFile>
)";

// Every slip here is one Kelppack warns about; the schema refuses those it
// can state, and the README lists both kinds.
TEST(SchemaValidation, RefusesTheSlipsASchemaCanStateAndNoOthers)
{
    // `from` must occur in kDocument, and only its first occurrence is replaced by `to`. `refused`
    // is the schema's expected verdict; a warning is expected in either case.
    struct Slip {
        std::string what, from, to;
        bool refused;
    };
    // The last three rows pass the schema although Kelppack warns. The number 99999999999, above
    // the 32-bit limit of 4294967295, appears on both sides: refused as a RenderSlot, accepted
    // inside the text of a VarType list.
    const Slip slips[] = {
        {"a misspelt attribute", "ObjectId=", "ObjectID=", true},
        {"a misspelt element", "<TransformAccessor>XFORM</TransformAccessor>",
         "<TransfromAccessor>XFORM</TransfromAccessor>", true},
        {"a call outside its list", "    <SceneCalls>", "    <SceneCall TargetEntry=\"crowd\"></SceneCall>\n    <SceneCalls>",
         true},
        {"a second accessor of one name", "<TransformAccessor>XFORM</TransformAccessor>",
         "<TransformAccessor>XFORM</TransformAccessor><TransformAccessor>X</TransformAccessor>", true},
        {"a number with text behind it", "ObjectId=\"7\"", "ObjectId=\"7x\"", true},
        {"a number out of range", "RenderSlot=\"3\"", "RenderSlot=\"99999999999\"", true},
        {"a center of two numbers", "BoundingCenter=\"0,1.5,-2\"", "BoundingCenter=\"0,1.5\"", true},
        {"a radius that is no number", "BoundingRadius=\"10\"", "BoundingRadius=\"ten\"", true},
        {"a tag of five characters", "TargetTag=\"DIFF\"", "TargetTag=\"DIFFS\"", true},
        {"an element the layout ignores", "<ModelTransformAccessor>SEAT</ModelTransformAccessor>",
         "<ModelTransformAccessor>SEAT</ModelTransformAccessor><LightConfig><Set1Accessor>A</Set1Accessor>"
         "<Set2Accessor>B</Set2Accessor><InterpolateAccessor>C</InterpolateAccessor></LightConfig>",
         true},
        {"a list the layout ignores", "    </SceneEntries>",
         "    </SceneEntries>\n    <UnknownEntriesCL0405><UnknownAccessor>U</UnknownAccessor></UnknownEntriesCL0405>",
         true},
        {"a call of no entry", "TargetEntry=\"crowd\"", "TargetEntry=\"crowds\"", false},
        {"a callback beside a target", "<SceneCall TargetEntry=\"crowd\"></SceneCall>",
         "<SceneCall TargetEntry=\"crowd\"><CallbackAccessor>ONFRAME</CallbackAccessor></SceneCall>", false},
        {"a list number out of range", "list { 1,2,30 }", "list { 1,2,99999999999 }", false},
    };
    TempDir dir;
    const fs::path schema = writeSchema(dir, SceneVersion::FIFA2005);
    const fs::path original = dir / "original.xml";
    writeFile(original, kDocument);
    // Without this a refusal below could come from the unchanged document, or from an xmllint that
    // did not start, and not from the slip.
    ASSERT_TRUE(validate(schema, {original}).valid);
    Warnings none;
    compileDocument(kDocument, none);
    // Likewise, the unchanged document must compile without a warning, or the warnings below would
    // prove nothing about the slips.
    ASSERT_TRUE(none.empty());
    for (const Slip& slip : slips) {
        // Each round starts from a fresh copy, so the slips do not add up.
        std::string document = kDocument;
        const std::size_t at = document.find(slip.from);
        // Stops when a change to kDocument has removed the text of a slip; replace would raise
        // std::out_of_range at this position.
        ASSERT_NE(at, std::string::npos) << slip.what;
        document.replace(at, slip.from.size(), slip.to);
        Warnings warnings;
        compileDocument(document, warnings);
        EXPECT_FALSE(warnings.empty()) << slip.what << ": Kelppack does not warn";
        const fs::path slipped = dir / "slip.xml";
        writeFile(slipped, document);
        const Validation validation = validate(schema, {slipped});
        // Fails in both directions: when the schema accepts a slip marked as refused, and when it
        // refuses one it is said to be unable to state.
        EXPECT_EQ(validation.valid, !slip.refused) << slip.what << "\n" << validation.messages;
    }
}

}  // namespace
