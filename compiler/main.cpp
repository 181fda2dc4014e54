#include "compile_scene.h"
#include "program.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: Kelppack [-i <input>] [-o <output>]\n"
    "Compiles XML scene documents (.xml) into binary scene files (.cs).\n"
    "\n"
    "  -i <input>   a document, or a directory whose .xml files are all compiled\n"
    "               (default: the current directory)\n"
    "  -o <output>  the binary scene file, or the directory for the outputs\n"
    "               (default: the input's name with the extension .cs)\n"
    "  -h, --help   show this text\n"
    "  --version    show the program's version\n";

}  // namespace

int main(int argc, char** argv)
{
    const ProgramInfo program{"Kelppack", kUsage, ".xml", ".cs", {"i", "o"}};
    return runProgram(argc, argv, program, [](const CommandLine&) -> Converter { return compileScene; });
}
