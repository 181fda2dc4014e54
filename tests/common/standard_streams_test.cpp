// "-" as an input is standard input and as an output standard output: how
// a run plans them, and what it refuses before anything is read.

#include "common/run_conversions.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Leaves outputIsBinary at its default, which is why the last check of the terminal test expects a
// plan from it.
const FileKinds kDocuments{.inputExtension = ".cs", .outputExtension = ".xml", .outputsAreEdited = true};
const FileKinds kSceneFiles{.inputExtension = ".xml", .outputExtension = ".cs", .outputIsBinary = true};

// Sets the words alone; the terminal and the options keep their defaults, so a test that depends
// on them changes the request afterwards.
RunRequest requestOf(std::vector<std::string> inputs, std::optional<std::string> output)
{
    RunRequest request;
    request.inputs = std::move(inputs);
    request.output = std::move(output);
    return request;
}

}  // namespace

TEST(StandardStreams, ArePlannedAsTheWordsAsk)
{
    TempDir dir;
    writeFile(dir / "stadium.cs", "s");
    const std::string stadium = (dir / "stadium.cs").string(), document = (dir / "s.xml").string();
    struct Case {
        std::vector<std::string> inputs;
        std::optional<std::string> output;
        fs::path plannedInput, plannedOutput;
    };
    // With no output given, "-" is planned at both ends and gets no extension swapped in; a named
    // file replaces only its own end.
    const Case cases[] = {
        {{"-"}, std::nullopt, "-", "-"},
        {{"-"}, document, "-", document},
        {{"-"}, "-", "-", "-"},
        {{stadium}, "-", stadium, "-"},
    };
    for (const Case& c : cases) {
        const RunPlan plan = planRun(requestOf(c.inputs, c.output), kDocuments);
        // Stops the test here on an empty plan, since the next lines index files[0].
        ASSERT_EQ(plan.files.size(), 1u) << c.inputs[0];
        EXPECT_EQ(plan.files[0].input, c.plannedInput) << c.inputs[0];
        EXPECT_EQ(plan.files[0].output, c.plannedOutput) << c.inputs[0];
        EXPECT_EQ(plan.files[0].failure, "") << c.inputs[0];
    }
}

TEST(StandardStreams, ABinaryOutputNeverGoesToATerminal)
{
    struct Case {
        std::vector<std::string> inputs;
        std::optional<std::string> output;
        bool terminal, check;
        bool refused;
    };
    // The three flags read terminal, check, refused: true, true, false is a terminal that gets
    // nothing written and so is no reason to refuse.
    const Case cases[] = {
        {{"-"}, std::nullopt, true, false, true},
        {{"a.xml"}, "-", true, false, true},
        // A pipe or a file takes it; a check writes nothing at all.
        {{"-"}, std::nullopt, false, false, false},
        {{"-"}, std::nullopt, true, true, false},
        {{"a.xml"}, "a.cs", true, false, false},
    };
    for (const Case& c : cases) {
        RunRequest request = requestOf(c.inputs, c.output);
        request.terminal.standardOutput = c.terminal;
        request.options.writeOutput = !c.check;
        // The refusal is an exception for the whole command line, not a failure kept with one
        // file. A missing throw is caught by EXPECT_FALSE, an unwanted one by EXPECT_TRUE. No
        // a.xml is ever created, so the refusal must come without it.
        try {
            planRun(request, kSceneFiles);
            EXPECT_FALSE(c.refused) << c.inputs[0] << " -o " << c.output.value_or("(none)");
        } catch (const CommandLineRefused& refused) {
            EXPECT_TRUE(c.refused) << c.inputs[0];
            EXPECT_EQ(std::string(refused.what()), "will not write a binary scene file to a terminal; use -o FILE");
        }
    }
    // A document is text: a terminal shows it.
    RunRequest request = requestOf({"-"}, std::nullopt);
    request.terminal.standardOutput = true;
    EXPECT_EQ(planRun(request, kDocuments).files.size(), 1u);
}
