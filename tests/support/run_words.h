#pragma once

// A run of the shared driver from the words of a command line, as a
// program passes them on, with its messages collected: for the tests of
// the driver and of a converter in directory mode.

#include "common/command_line.h"
#include "common/run_conversions.h"

#include <sstream>
#include <string>
#include <vector>

struct WordsRun {
    ConversionSummary summary;
    std::string diagnostics;
};

// `words` after the program name; the options of Kelppack, "-i" and "-o"
// with the switches "check", "strict", "force", "q" and "r".
inline WordsRun runWords(const std::vector<std::string>& words, const FileKinds& kinds, const Converter& convert)
{
    std::vector<const char*> argv{"Kelppack"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const CommandLine commandLine(static_cast<int>(argv.size()), argv.data(), {"i", "o"},
                                  {"check", "strict", "force", "q", {"r", "recursive"}});
    std::ostringstream diagnostics;
    const RunRequest request = runRequestFrom(commandLine);
    WordsRun run;
    run.summary = runConversions(planRun(request, kinds), request, kinds, convert, "Kelppack", diagnostics);
    run.diagnostics = diagnostics.str();
    return run;
}
