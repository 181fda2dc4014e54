#include "program.h"

#include "ascii.h"
#include "version.h"

#include <exception>
#include <iostream>
#include <new>

namespace {

enum class InfoRequest { None, Help, Version };

// A help or version request anywhere on the command line answers it and
// converts nothing, whatever comes before or after it.
InfoRequest findInfoRequest(int argc, const char* const* argv)
{
    for (int k = 1; k < argc; ++k) {
        const std::string argument = toLower(argv[k]);
        if (argument == "-h" || argument == "-help" || argument == "--help") return InfoRequest::Help;
    }
    for (int k = 1; k < argc; ++k) {
        if (toLower(argv[k]) == "--version") return InfoRequest::Version;
    }
    return InfoRequest::None;
}

}  // namespace

int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<Converter(const CommandLine&)>& makeConverter)
{
    switch (findInfoRequest(argc, argv)) {
    case InfoRequest::Help:
        std::cout << program.usage << std::flush;
        return std::cout ? 0 : 1;
    case InfoRequest::Version:
        std::cout << program.name << ' ' << kKelpVersion << '\n' << kKelpLicenceLine << std::endl;
        return std::cout ? 0 : 1;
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
