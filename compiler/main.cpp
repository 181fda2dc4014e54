#include "common/platform_console.h"
#include "common/program.h"
#include "compiler/compile_scene.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: Kelppack [options] [<input>...]\n"
    "\n"
    "Compiles XML scene documents (.xml) into binary scene files (.cs).\n"
    "\n"
    "  <input>, -i <input>   a document, or a directory whose .xml files are all\n"
    "                        compiled (default: the current directory); several\n"
    "                        inputs are compiled in the order given\n"
    "  -o <output>           the scene file to write, or the directory for the\n"
    "                        scene files (default: beside each input, as .cs);\n"
    "                        with several inputs, an existing directory\n"
    "  -check                reads and reports only, writes nothing; exit status 1\n"
    "                        when any document has a warning or fails\n"
    "  -strict               a document with a warning fails and is not written\n"
    "  -q                    prints no warnings (failures are still reported)\n"
    "  -h, -help, --help     prints this text\n"
    "  --version, -V         prints the version\n"
    "\n"
    "Option names may be written in any letter case; an unknown option ends the\n"
    "run before anything is compiled. The Layout element's Type (FIFA2003,\n"
    "FIFA2004, FIFA2005, CL0405 or FIFA06) chooses the layout. A scene file is\n"
    "written completely or not at all. On standard error each document gets a\n"
    "line per warning (\"Kelppack: <input>:<line>:<column>: warning: ...\", where\n"
    "the reading departs from the text) and a line if it cannot be compiled;\n"
    "the run goes on with the next document.\n"
    "\n"
    "Exit status: 0 when every document was compiled, 1 when any document\n"
    "failed (with -check: or had a warning), 2 when the command line was\n"
    "refused or an error ended the run.\n";

}  // namespace

int main(int argc, char** argv)
{
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    const ProgramInfo program{"Kelppack", kUsage, ".xml", ".cs", {"i", "o"}, {"check", "strict", "q"}};
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine&) {
        return ConverterSetup{compileScene, {}, {}};
    });
}
