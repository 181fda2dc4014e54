// The run's plan under Windows name rules: wildcards expanded by the
// program, device names refused, trailing dots and blanks kept out of the
// output's name; and without them, every word a name as it is. Both run on
// every platform: the rules are a field of the request.

#include "common/platform_text.h"
#include "common/run_conversions.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const FileKinds kDocuments{.inputExtension = ".cs", .outputExtension = ".xml", .outputsAreEdited = true};

RunRequest requestOf(std::vector<std::string> inputs, std::optional<std::string> output = std::nullopt,
                     bool windowsNameRules = true)
{
    RunRequest request;
    request.inputs = std::move(inputs);
    request.output = std::move(output);
    request.windowsNameRules = windowsNameRules;
    return request;
}

// What a plan holds, file by file: "input -> output" or "input: failure".
std::vector<std::string> described(const RunPlan& plan)
{
    std::vector<std::string> files;
    for (const PlannedFile& file : plan.files) {
        files.push_back(utf8Text(file.input) +
                        (file.failure.empty() ? " -> " + utf8Text(file.output) : ": " + file.failure));
    }
    return files;
}

std::string text(const fs::path& path)
{
    return utf8Text(path);
}

// `path` after \\?\, which Windows takes as it is (elsewhere, a name
// that begins that way).
fs::path verbatim(const fs::path& path)
{
    return fs::path("\\\\?\\").concat(path.native());
}

// Files with a device's name, made and removed after \\?\ on Windows
// (where the folder's removal could not reach them), as they are elsewhere.
class DeviceNamedFiles {
public:
    void make(const fs::path& path)
    {
        writeFile(reachable(path), "s");
        made_.push_back(path);
    }
    ~DeviceNamedFiles()
    {
        std::error_code ignored;
        for (const fs::path& path : made_) fs::remove(reachable(path), ignored);
    }

private:
    static fs::path reachable(const fs::path& path)
    {
#ifdef _WIN32
        return verbatim(path);
#else
        return path;
#endif
    }
    std::vector<fs::path> made_;
};

std::string deviceInput(const std::string& device)
{
    return "'" + device + "' is a device name on Windows, not a file name; not read (rename the file, or give its full "
                          "path after \\\\?\\)";
}

std::string deviceOutput(const fs::path& output, const std::string& device)
{
    return "cannot write " + text(output) + ": '" + device +
           "' is a device name on Windows, not a file name (choose another output name)";
}

}  // namespace

TEST(WindowsNameRules, AWildcardGivesTheMatchingFilesOfItsFolderByName)
{
    TempDir dir;
    for (const char* name : {"b.cs", "a.cs", "B2.CS", "[x].cs", "x;y.cs", "stadium.cs~", "c.txt"}) writeFile(dir / name, "s");
    fs::create_directories(dir / "sub.cs");
    fs::create_directories(dir / "out");
    const fs::path& d = dir.path();
    struct Case {
        std::string word;
        std::optional<std::string> output;
        std::vector<std::string> planned;
    };
    const Case cases[] = {
        // Regular files only, never a folder; by name, each beside itself.
        {text(d / "*.cs"), std::nullopt,
         {text(d / "B2.CS") + " -> " + text(d / "B2.xml"), text(d / "[x].cs") + " -> " + text(d / "[x].xml"),
          text(d / "a.cs") + " -> " + text(d / "a.xml"), text(d / "b.cs") + " -> " + text(d / "b.xml"),
          text(d / "x;y.cs") + " -> " + text(d / "x;y.xml")}},
        {text(d / "?.CS"), text(d / "out"),
         {text(d / "a.cs") + " -> " + text(d / "out" / "a.xml"), text(d / "b.cs") + " -> " + text(d / "out" / "b.xml")}},
        // "*.cs" never takes "stadium.cs~"; "[" is an ordinary character.
        {text(d / "stad*"), std::nullopt, {text(d / "stadium.cs~") + " -> " + text(d / "stadium.xml")}},
        {text(d / "[x]*"), std::nullopt, {text(d / "[x].cs") + " -> " + text(d / "[x].xml")}},
        // One match and an output file: a single file.
        {text(d / "x;*"), text(d / "x.xml"), {text(d / "x;y.cs") + " -> " + text(d / "x.xml")}},
        // No match: the word fails on its own.
        {text(d / "stad*.cs"), std::nullopt, {text(d / "stad*.cs") + ": no file matches stad*.cs"}},
        // A wildcard before the last component is part of a name.
        {text(d / "s*" / "a.cs"), std::nullopt, {text(d / "s*" / "a.cs") + " -> " + text(d / "s*" / "a.xml")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(described(planRun(requestOf({c.word}, c.output), kDocuments)), c.planned) << c.word;
    }

    // Several matches need an output directory, as several inputs do.
    try {
        planRun(requestOf({text(d / "*.cs")}, text(d / "one.xml")), kDocuments);
        ADD_FAILURE() << "several matches into one output file were planned";
    } catch (const CommandLineRefused& refused) {
        EXPECT_EQ(std::string(refused.what()), "-o " + text(d / "one.xml") +
                                                   " does not exist; several inputs need an existing directory for "
                                                   "their outputs (create the folder first)");
    }
    // A folder that cannot be listed.
    const std::vector<std::string> missing = described(planRun(requestOf({text(d / "none" / "*.cs")}), kDocuments));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].starts_with(text(d / "none" / "*.cs") + ": cannot list the folder " + text(d / "none") + ": "))
        << missing[0];
}

TEST(WindowsNameRules, OnlyAnInputWordIsExpandedAndOnlyWhenNoFileHasItsName)
{
    TempDir dir;
    writeFile(dir / "a.cs", "a");
    const fs::path& d = dir.path();
    // The output is a name as typed.
    EXPECT_EQ(described(planRun(requestOf({text(d / "a.cs")}, text(d / "o*.xml")), kDocuments)),
              std::vector<std::string>{text(d / "a.cs") + " -> " + text(d / "o*.xml")});
    // After \\?\ a word is taken as it is.
    const std::string verbatimWord = text(verbatim(d / "*.cs"));
    const RunPlan verbatimPlan = planRun(requestOf({verbatimWord}), kDocuments);
    ASSERT_EQ(verbatimPlan.files.size(), 1u);
    EXPECT_EQ(text(verbatimPlan.files[0].input), verbatimWord);
    EXPECT_EQ(verbatimPlan.files[0].failure, "");
    // Without the rules the word is the name of a file.
    EXPECT_EQ(described(planRun(requestOf({text(d / "*.cs")}, std::nullopt, false), kDocuments)),
              std::vector<std::string>{text(d / "*.cs") + " -> " + text(d / "*.xml")});
#ifndef _WIN32
    // A file that has the word as its name (Windows allows none) is that file.
    writeFile(dir / "*.cs", "star");
    EXPECT_EQ(described(planRun(requestOf({text(d / "*.cs")}), kDocuments)),
              std::vector<std::string>{text(d / "*.cs") + " -> " + text(d / "*.xml")});
#endif
}

TEST(WindowsNameRules, ADeviceNameFailsThatFileAlone)
{
    TempDir dir;
    writeFile(dir / "a.cs", "a");
    fs::create_directories(dir / "out");
    const fs::path& d = dir.path();
    const std::string a = text(d / "a.cs");
    struct Case {
        std::vector<std::string> inputs;
        std::optional<std::string> output;
        std::vector<std::string> planned;
    };
    const Case cases[] = {
        // An input: never looked at, whether it exists or not.
        {{text(d / "aux.cs")}, std::nullopt, {text(d / "aux.cs") + ": " + deviceInput("aux")}},
        {{text(d / "COM1.cs"), a}, text(d / "out"),
         {text(d / "COM1.cs") + ": " + deviceInput("COM1"), a + " -> " + text(d / "out" / "a.xml")}},
        {{"Con .xml"}, std::nullopt, {"Con .xml: " + deviceInput("Con")}},
        // An output.
        {{a}, text(d / "out" / "lpt1.xml"), {a + ": " + deviceOutput(d / "out" / "lpt1.xml", "lpt1")}},
        {{a}, "nul.xml", {a + ": " + deviceOutput("nul.xml", "nul")}},
        // The word NUL for a single file writes nothing.
        {{a}, "NUL", {a + " -> NUL"}},
        {{a}, "nul", {a + " -> nul"}},
        // After \\?\ a name is a name.
        {{text(verbatim(d / "aux.cs"))}, std::nullopt,
         {text(verbatim(d / "aux.cs")) + " -> " + text(verbatim(d / "aux.xml"))}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(described(planRun(requestOf(c.inputs, c.output), kDocuments)), c.planned) << c.inputs[0];
    }
    // Without the rules these are names like any other.
    EXPECT_EQ(described(planRun(requestOf({text(d / "aux.cs")}, "nul.xml", false), kDocuments)),
              std::vector<std::string>{text(d / "aux.cs") + " -> nul.xml"});
}

TEST(WindowsNameRules, ADirectoryReportsEachEntryWithADeviceName)
{
    TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "devices");
    DeviceNamedFiles devices;
    for (const char* name : {"aux.cs", "CON.cs", "nul.txt", "prn.cs.bak"}) devices.make(dir / "scenes" / name);
    devices.make(dir / "devices" / "com2.CS");
    writeFile(dir / "scenes" / "b.cs", "s");
    const fs::path scenes = dir / "scenes";
    EXPECT_EQ(described(planRun(requestOf({text(scenes)}), kDocuments)),
              (std::vector<std::string>{text(scenes / "CON.cs") + ": " + deviceInput("CON"),
                                        text(scenes / "aux.cs") + ": " + deviceInput("aux"),
                                        text(scenes / "b.cs") + " -> " + text(scenes / "b.xml")}));
    // A folder of such entries alone is not one without inputs.
    const RunPlan onlyDevices = planRun(requestOf({text(dir / "devices")}), kDocuments);
    EXPECT_EQ(described(onlyDevices),
              std::vector<std::string>{text(dir / "devices" / "com2.CS") + ": " + deviceInput("com2")});
    EXPECT_EQ(onlyDevices.directoriesWithoutInput, 0u);
    EXPECT_TRUE(onlyDevices.warnings.empty());
}

TEST(WindowsNameRules, ATrailingDotOrBlankIsNoPartOfTheOutputName)
{
    TempDir dir;
    fs::create_directories(dir / "out");
    const fs::path& d = dir.path();
    struct Case {
        std::string input;
        std::optional<std::string> output;
        bool rules;
        std::string plannedOutput;
    };
    const Case cases[] = {
        {text(d / "stadium.cs."), std::nullopt, true, text(d / "stadium.xml")},
        {text(d / "stadium.cs "), std::nullopt, true, text(d / "stadium.xml")},
        {text(d / "stadium.cs. ."), std::nullopt, true, text(d / "stadium.xml")},
        {text(d / "stadium.cs."), text(d / "out"), true, text(d / "out" / "stadium.xml")},
        {text(verbatim(d / "stadium.cs.")), std::nullopt, true, text(verbatim(d / "stadium.cs.xml"))},
        {text(d / "stadium.cs."), std::nullopt, false, text(d / "stadium.cs.xml")},
    };
    for (const Case& c : cases) {
        const RunPlan plan = planRun(requestOf({c.input}, c.output, c.rules), kDocuments);
        ASSERT_EQ(plan.files.size(), 1u) << c.input;
        EXPECT_EQ(text(plan.files[0].input), c.input) << "the input is read as typed";
        EXPECT_EQ(text(plan.files[0].output), c.plannedOutput) << "'" << c.input << "'";
    }
}

// The run's lines for what the rules refuse; such a file is never handed
// to the converter.
TEST(WindowsNameRules, RefusedFilesAreReportedAndNeverConverted)
{
    TempDir dir;
    DeviceNamedFiles devices;
    devices.make(dir / "aux.cs");
    const RunRequest request = requestOf({text(dir / "aux.cs"), text(dir / "st*.cs")}, text(dir.path()));
    std::vector<fs::path> converted;
    std::ostringstream diagnostics;
    const ConversionSummary summary =
        runConversions(planRun(request, kDocuments), request, kDocuments,
                       [&](const fs::path& input, const fs::path&, const ConversionOptions&, Warnings&) {
                           converted.push_back(input);
                       },
                       "Kelpdump", diagnostics);
    EXPECT_EQ(summary.failed, 2u);
    EXPECT_EQ(summary.converted, 0u);
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(diagnostics.str(), "Kelpdump: " + text(dir / "aux.cs") + ": " + deviceInput("aux") + "\nKelpdump: " +
                                     text(dir / "st*.cs") + ": no file matches st*.cs\n");
}
