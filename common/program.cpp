#include "common/program.h"

#include "common/ascii.h"
#include "common/near_miss.h"
#include "common/version.h"

#include <exception>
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

// A help or version request anywhere on the command line answers it and
// converts nothing, whatever comes before or after it.
InfoRequest findInfoRequest(int argc, const char* const* argv)
{
    for (int k = 1; k < argc; ++k) {
        if (isOneOf(argv[k], kHelpWords)) return InfoRequest::Help;
    }
    for (int k = 1; k < argc; ++k) {
        if (isOneOf(argv[k], kVersionWords)) return InfoRequest::Version;
    }
    return InfoRequest::None;
}

// Every option word of the program, as its usage text spells them.
std::vector<std::string> optionWords(const ProgramInfo& program)
{
    std::vector<std::string> words;
    const auto addOption = [&words](std::string_view name) {
        std::string& word = words.emplace_back("-");
        word += name;
    };
    for (std::string_view name : program.valueOptions) addOption(name);
    for (std::string_view name : program.switches) addOption(name);
    for (std::string_view word : kHelpWords) words.emplace_back(word);
    for (std::string_view word : kVersionWords) words.emplace_back(word);
    return words;
}

// Raises CommandLineRefused for the first argument that begins with a
// hyphen but is no option of the program, or else for a value option
// without its value: a mistyped option must not leave a run that converts
// something other than what was meant.
void refuseUnusableArguments(const CommandLine& commandLine, const ProgramInfo& program)
{
    for (const UnusedArgument& argument : commandLine.unusedArguments()) {
        if (!argument.text.starts_with('-')) continue;
        const std::vector<std::string> words = optionWords(program);
        const std::vector<std::string_view> candidates(words.begin(), words.end());
        std::string reason = "unknown option '" + argument.text + "'";
        if (const auto meant = nearMiss(argument.text, candidates)) reason += " (did you mean " + std::string(*meant) + "?)";
        throw CommandLineRefused(reason + "; see " + std::string(program.name) + " --help");
    }
    if (!commandLine.optionWithoutValue().empty()) {
        throw CommandLineRefused("option '" + commandLine.optionWithoutValue() + "' needs a value");
    }
}

}  // namespace

int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<ConverterSetup(const CommandLine&)>& makeConverter)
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

    try {
        const CommandLine commandLine(argc, argv, program.valueOptions, program.switches);
        refuseUnusableArguments(commandLine, program);
        const RunRequest request = runRequestFrom(commandLine);
        const ConverterSetup setup = makeConverter(commandLine);
        const auto warnAboutRun = [&](const std::vector<std::string>& warnings) {
            if (request.quiet) return;
            for (const std::string& warning : warnings) std::cerr << program.name << ": warning: " << warning << '\n';
        };
        warnAboutRun(setup.warnings);
        const ConversionSummary summary = runConversions(
            request, {program.inputExtension, program.outputExtension}, setup.convert, program.name, std::cerr);
        if (setup.closingWarnings) warnAboutRun(setup.closingWarnings());
        const bool checkFoundWarnings = !request.options.writeOutput && summary.warned != 0;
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
