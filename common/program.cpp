#include "program.h"

#include "ascii.h"
#include "version.h"

#include <exception>
#include <iostream>
#include <new>

namespace {

enum class InfoRequest { None, Help, Version };

// Looks for a help or version request among the arguments that are not the
// value of a value option, so that "-i --help" still names an input file.
InfoRequest findInfoRequest(int argc, const char* const* argv, const ProgramInfo& program)
{
    bool nextIsValue = false;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = toLower(argv[k]);
        if (nextIsValue) {
            nextIsValue = false;
            continue;
        }
        if (argument == "-h" || argument == "-help" || argument == "--help") return InfoRequest::Help;
        if (argument == "--version") return InfoRequest::Version;
        for (std::string_view option : program.valueOptions) {
            if (argument.size() > 1 && argument[0] == '-' && argument.substr(1) == toLower(option)) nextIsValue = true;
        }
    }
    return InfoRequest::None;
}

}  // namespace

int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<Converter(const CommandLine&)>& makeConverter)
{
    switch (findInfoRequest(argc, argv, program)) {
    case InfoRequest::Help:
        std::cout << program.usage;
        return 0;
    case InfoRequest::Version:
        std::cout << program.name << ' ' << kKelpVersion << '\n';
        return 0;
    case InfoRequest::None:
        break;
    }

    try {
        const CommandLine commandLine(argc, argv, program.valueOptions);
        const Converter convert = makeConverter(commandLine);
        const ConversionSummary summary = runConversions(commandLine, program.inputExtension,
                                                         program.outputExtension, convert, program.name, std::cerr);
        return summary.failed == 0 ? 0 : 1;
    } catch (const std::bad_alloc&) {
        std::cerr << program.name << ": out of memory; run stopped\n";
    } catch (const std::exception& error) {
        std::cerr << program.name << ": " << error.what() << "; run stopped\n";
    }
    return 2;
}
