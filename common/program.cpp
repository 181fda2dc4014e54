#include "common/program.h"

#include "common/ascii.h"
#include "common/near_miss.h"
#include "common/platform_console.h"
#include "common/platform_text.h"
#include "common/slash_option.h"
#include "common/version.h"
#include "common/windows_names.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace {

enum class InfoRequest { None, Help, Version };

constexpr std::string_view kHelpWords[] = {"-h", "-help", "--help"};
constexpr std::string_view kVersionWords[] = {"--version", "-version", "-V"};

bool isOneOf(std::string_view argument, std::span<const std::string_view> words)
{
    const std::string lowered = toLower(argument);
    for (std::string_view word : words) {
        if (lowered == toLower(word)) return true;
    }
    return false;
}

// The index of the word "--", which ends the options (never a value), or
// argc.
int endOfOptions(int argc, const char* const* argv)
{
    int end = 1;
    while (end < argc && std::string_view(argv[end]) != "--") ++end;
    return end;
}

// A help or version request anywhere among the options answers it and
// converts nothing, whatever comes before or after it; after "--" the words
// are inputs. Windows programs answer "/?" with their help.
InfoRequest findInfoRequest(int argc, const char* const* argv)
{
    const int end = endOfOptions(argc, argv);
    for (int k = 1; k < end; ++k) {
        if (isOneOf(argv[k], kHelpWords) || (kWindowsNameRules && std::string_view(argv[k]) == "/?")) {
            return InfoRequest::Help;
        }
    }
    for (int k = 1; k < end; ++k) {
        if (isOneOf(argv[k], kVersionWords)) return InfoRequest::Version;
    }
    return InfoRequest::None;
}

// Every option word of the program, as its usage text spells them.
std::vector<std::string> optionWords(const ProgramInfo& program)
{
    std::vector<std::string> words;
    // Appended in place: g++ 12 warns wrongly about "-" + name (-Wrestrict).
    const auto addWord = [&words](std::string_view hyphens, std::string_view name) {
        std::string& word = words.emplace_back(hyphens);
        word += name;
    };
    const auto addOption = [&addWord](const OptionSpelling& option) {
        addWord("-", option.shortName);
        if (!option.longName.empty()) addWord("--", option.longName);
    };
    for (const OptionSpelling& option : program.valueOptions) addOption(option);
    for (const OptionSpelling& option : program.switches) addOption(option);
    for (std::string_view word : kHelpWords) words.emplace_back(word);
    for (std::string_view word : kVersionWords) words.emplace_back(word);
    return words;
}

// Raises CommandLineRefused for the first argument that begins with a
// hyphen but is no option of the program, or else for a value option
// without its value, a switch with one, or a single-valued option given
// twice with different values: a mistyped option must not leave a run
// that converts something other than what was meant.
void refuseUnusableArguments(const CommandLine& commandLine, const ProgramInfo& program)
{
    if (!commandLine.unknownOptions().empty()) {
        const std::string& word = commandLine.unknownOptions().front().text;
        const std::vector<std::string> words = optionWords(program);
        const std::vector<std::string_view> candidates(words.begin(), words.end());
        // "--output=x" is judged by its name.
        const std::string_view name = std::string_view(word).substr(0, word.starts_with("--") ? word.find('=') : word.npos);
        std::string reason = "unknown option '" + word + "'";
        if (const auto meant = nearMiss(name, candidates)) reason += " (did you mean " + std::string(*meant) + "?)";
        throw CommandLineRefused(reason + "; see " + std::string(program.name) + " --help");
    }
    if (!commandLine.optionWithoutValue().empty()) {
        throw CommandLineRefused("option '" + commandLine.optionWithoutValue() + "' needs a value");
    }
    if (!commandLine.switchWithValue().empty()) {
        const std::string& word = commandLine.switchWithValue();
        throw CommandLineRefused("option '" + word.substr(0, word.find('=')) + "' takes no value");
    }
    // Every -i is one more input; any other value option has one value.
    for (const OptionSpelling& option : program.valueOptions) {
        if (option.shortName == "i") continue;
        const std::vector<ArgumentWord>& values = commandLine.values(option.shortName);
        for (const ArgumentWord& value : values) {
            if (value.text == values.front().text) continue;
            throw CommandLineRefused("-" + std::string(option.shortName) + " is given twice with different values, '" +
                                     values.front().text + "' and '" + value.text + "'");
        }
    }
}

// In the Windows build: raises CommandLineRefused for the first operand
// before "--" that is an option typed as "/name" and names no existing
// file or folder, before it can be taken as an input and leave a run that
// converts something other than what was meant.
void refuseSlashOptions(int argc, const char* const* argv, const CommandLine& commandLine, const ProgramInfo& program)
{
    const int end = endOfOptions(argc, argv);
    const std::vector<std::string> words = optionWords(program);
    for (const ArgumentWord& operand : commandLine.operands()) {
        if (operand.position >= end || !operand.text.starts_with('/')) continue;
        std::error_code error;
        const bool exists = std::filesystem::exists(pathFromUtf8(operand.text), error);
        if (const auto refusal = slashOptionRefusal(operand.text, exists, words)) throw CommandLineRefused(*refusal);
    }
}

// A printing option prints its text alone: an input or another option
// beside it would be left undone.
void refuseWordsBesidePrinting(const CommandLine& commandLine, const ProgramInfo& program)
{
    bool anyOther = !commandLine.operands().empty();
    for (const OptionSpelling& option : program.valueOptions) {
        anyOther |= option.shortName != program.printing.name && commandLine.has(option.shortName);
    }
    for (const OptionSpelling& option : program.switches) anyOther |= commandLine.hasSwitch(option.shortName);
    if (anyOther) {
        throw CommandLineRefused("-" + std::string(program.printing.name) + " prints the " +
                                 std::string(program.printing.what) + " alone; it takes no inputs and no other options");
    }
}

// "2000 files: 1998 converted, 2 failed, 5 with warnings"
std::string summaryLine(const ConversionSummary& summary, bool checked)
{
    const unsigned files = summary.converted + summary.failed;
    return std::to_string(files) + (files == 1 ? " file: " : " files: ") + std::to_string(summary.converted) +
           (checked ? " checked, " : " converted, ") + std::to_string(summary.failed) + " failed, " +
           std::to_string(summary.warned) + " with warnings";
}

// The run up to its last message; `ownConsole`: it ends in a console
// window that waits before closing.
int runUntilClosing(int argc, const char* const* argv, const ProgramInfo& program,
                    const std::function<ConverterSetup(const CommandLine&)>& makeConverter, bool ownConsole)
{
    // The help and version texts go to standard output; where it cannot
    // take them (a full disk, a closed pipe), the run says so and ends as
    // an error of the run.
    const auto printed = [&](std::string_view what) {
        if (std::cout) return 0;
        std::cerr << program.name << ": cannot write the " << what << " to standard output\n";
        return 2;
    };
    switch (findInfoRequest(argc, argv)) {
    case InfoRequest::Help:
        std::cout << program.usage << std::flush;
        return printed("help");
    case InfoRequest::Version:
        std::cout << program.name << ' ' << kKelpVersion << '\n' << kKelpLicenceLine << std::endl;
        return printed("version");
    case InfoRequest::None:
        break;
    }

    keepRunningOnBrokenPipes();
    try {
        const CommandLine commandLine(argc, argv, program.valueOptions, program.switches);
        refuseUnusableArguments(commandLine, program);
        if (kWindowsNameRules) refuseSlashOptions(argc, argv, commandLine, program);
        if (!program.printing.name.empty() && commandLine.has(program.printing.name)) {
            refuseWordsBesidePrinting(commandLine, program);
            std::cout << program.printing.print(commandLine.get(program.printing.name, "")) << std::flush;
            return printed(program.printing.what);
        }
        const StandardStreams streams = examineStandardStreams();
        RunRequest request = runRequestFrom(commandLine);
        request.terminal = {streams.outputIsTerminal, streams.errorColumns};
        const RunPlan plan = planRun(request, program.files);
        // A double-click in a folder without a file to convert.
        if (ownConsole && argc <= 1 && plan.files.empty()) {
            std::cout << program.usage << std::flush;
            return printed("help");
        }
        const ConverterSetup setup = makeConverter(commandLine);
        const auto warnAboutRun = [&](const std::vector<std::string>& warnings) {
            if (request.quiet) return;
            for (const std::string& warning : warnings) std::cerr << program.name << ": warning: " << warning << '\n';
        };
        if (request.inputs.empty() && streams.inputHoldsData) {
            warnAboutRun({"standard input is not read; use - to read it"});
        }
        warnAboutRun(setup.warnings);
        const ConversionSummary summary = runConversions(plan, request, program.files, setup.convert, program.name, std::cerr);
        if (setup.closingWarnings) warnAboutRun(setup.closingWarnings());
        const bool severalOnTerminal =
            !request.quiet && streams.errorColumns != 0 && summary.converted + summary.failed > 1;
        if (ownConsole || severalOnTerminal) {
            std::cerr << program.name << ": " << summaryLine(summary, !request.options.writeOutput) << '\n';
        }
        const bool checkFoundWarnings =
            !request.options.writeOutput && (summary.warned != 0 || summary.directoriesWithoutInput != 0);
        return summary.failed == 0 && !checkFoundWarnings ? 0 : 1;
    } catch (const CommandLineRefused& refused) {
        std::cerr << program.name << ": " << refused.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << program.name << ": out of memory; run stopped\n";
    } catch (const std::exception& error) {
        std::cerr << program.name << ": " << error.what() << "; run stopped\n";
    }
    return 2;
}

}  // namespace

int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<ConverterSetup(const CommandLine&)>& makeConverter, const ConsoleWindow& window)
{
    const int status = runUntilClosing(argc, argv, program, makeConverter, window.waitsBeforeClosing);
    if (window.waitsBeforeClosing) {
        std::cerr << "Press any key to close this window.\n" << std::flush;
        if (window.waitForKey) window.waitForKey();
    }
    return status;
}

int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<ConverterSetup(const CommandLine&)>& makeConverter)
{
    return runProgram(argc, argv, program, makeConverter, {waitsBeforeClosing(examineConsole()), waitForKeyPress});
}
