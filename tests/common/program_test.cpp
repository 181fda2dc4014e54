#include "conversion_failure.h"
#include "program.h"
#include "temp_dir.h"
#include "version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <vector>

namespace fs = std::filesystem;

namespace {

const ProgramInfo kProgram{"Kelptest", "usage text\n", ".in", ".out", {"i", "o", "x"}};

struct ProgramRun {
    int status;
    std::string standardOutput, standardError;
    bool converterMade;
};

ProgramRun runWith(std::vector<const char*> arguments, const Converter& convert)
{
    arguments.insert(arguments.begin(), "Kelptest");
    bool made = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = runProgram(static_cast<int>(arguments.size()), arguments.data(), kProgram,
                                  [&](const CommandLine&) {
                                      made = true;
                                      return convert;
                                  });
    ProgramRun run{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr(), made};
    return run;
}

const Converter kSucceeds = [](const fs::path&, const fs::path&) {};

}  // namespace

TEST(RunProgram, HelpAndVersionAnswerWithoutConverting)
{
    struct Case { std::vector<const char*> arguments; std::string output; };
    // The version number is the build's own; the licence line is fixed.
    const std::string versionText =
        std::string("Kelptest ") + kKelpVersion + "\nCopyright (c) 2026 The Kelp developers; MIT License, see LICENSE\n";
    const Case cases[] = {
        {{"-h"}, "usage text\n"},
        {{"-HELP"}, "usage text\n"},
        {{"--Help"}, "usage text\n"},
        // Also where the parser would take it as the value of an option.
        {{"-o", "--help"}, "usage text\n"},
        {{"-i", "a.in", "-x", "-H"}, "usage text\n"},
        {{"--version"}, versionText},
        {{"-i", "a.in", "--VERSION"}, versionText},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runWith(c.arguments, kSucceeds);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.standardOutput, c.output);
        EXPECT_EQ(run.standardError, "");
        EXPECT_FALSE(run.converterMade);
    }
}

TEST(RunProgram, ExitStatusTellsWhetherAnyFileFailed)
{
    TempDir dir;
    writeFile(dir / "good.in", "g");
    writeFile(dir / "bad.in", "b");
    const std::string directory = dir.path().string();
    const Converter failsOnBad = [](const fs::path& input, const fs::path&) {
        if (input.filename() == "bad.in") throw ConversionFailure("broken record", ":3:4");
    };

    const std::string good = (dir / "good.in").string();
    const ProgramRun success = runWith({"-i", good.c_str()}, failsOnBad);
    EXPECT_EQ(success.status, 0);
    EXPECT_EQ(success.standardOutput, "");
    EXPECT_EQ(success.standardError, "");

    const ProgramRun mixed = runWith({"-i", directory.c_str()}, failsOnBad);
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.standardOutput, "");
    EXPECT_EQ(mixed.standardError, "Kelptest: " + (dir / "bad.in").string() + ":3:4: broken record\n");
}

TEST(RunProgram, ErrorsThatEndTheRunGiveStatusTwo)
{
    const ProgramRun outOfMemory = runWith({"-i", "a.in"}, [](const fs::path&, const fs::path&) { throw std::bad_alloc(); });
    EXPECT_EQ(outOfMemory.status, 2);
    EXPECT_EQ(outOfMemory.standardError, "Kelptest: out of memory; run stopped\n");

    const ProgramRun fileSystem = runWith({"-i", "a.in"}, [](const fs::path& input, const fs::path&) {
        throw fs::filesystem_error("status", input, std::make_error_code(std::errc::permission_denied));
    });
    EXPECT_EQ(fileSystem.status, 2);
    EXPECT_NE(fileSystem.standardError.find("Permission denied"), std::string::npos) << fileSystem.standardError;
    EXPECT_NE(fileSystem.standardError.find("run stopped"), std::string::npos);
}
