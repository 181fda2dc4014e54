#include "compile_scene.h"
#include "platform_console.h"
#include "program.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: Kelppack [-i <input>] [-o <output>]\n"
    "\n"
    "Compiles XML scene documents (.xml) into binary scene files (.cs).\n"
    "\n"
    "  -i <input>            a document, or a directory whose .xml files are all\n"
    "                        compiled (default: the current directory)\n"
    "  -o <output>           the scene file to write, or the directory for the\n"
    "                        scene files (default: beside each input, as .cs)\n"
    "  -h, -help, --help     prints this text\n"
    "  --version             prints the version\n"
    "\n"
    "Option names may be written in any letter case. The Layout element's Type\n"
    "(FIFA2003, FIFA2004, FIFA2005, CL0405 or FIFA06) chooses the layout. A scene\n"
    "file is written completely or not at all; each document that cannot be\n"
    "compiled is reported on standard error and the run goes on.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any file failed,\n"
    "2 when an error ended the run.\n";

}  // namespace

int main(int argc, char** argv)
{
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    const ProgramInfo program{"Kelppack", kUsage, ".xml", ".cs", {"i", "o"}};
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine&) -> Converter { return compileScene; });
}
