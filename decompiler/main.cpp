#include "decompile_scene.h"
#include "game_module.h"
#include "platform_console.h"
#include "program.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: Kelpdump [-i <input>] [-o <output>] [-baseAddress <game id or number>]\n"
    "\n"
    "Decompiles binary scene files (.cs) into XML scene documents (.xml).\n"
    "\n"
    "  -i <input>            a scene file, or a directory whose .cs files are all\n"
    "                        decompiled (default: the current directory)\n"
    "  -o <output>           the document to write, or the directory for the\n"
    "                        documents (default: beside each input, as .xml)\n"
    "  -baseAddress <value>  adds to each FIFA06 accessor a comment with its address\n"
    "                        in a game module; the value is a game id (fifa07,\n"
    "                        fifa08, fifa10, wc06, euro08, fm13) or a base address\n"
    "                        (decimal, or hexadecimal after 0x)\n"
    "  -h, -help, --help     prints this text\n"
    "  --version             prints the version\n"
    "\n"
    "Option names may be written in any letter case. A document is written\n"
    "completely or not at all; each file that cannot be converted is reported on\n"
    "standard error and the run goes on.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any file failed,\n"
    "2 when an error ended the run.\n";

}  // namespace

int main(int argc, char** argv)
{
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    const ProgramInfo program{"Kelpdump", kUsage, ".cs", ".xml", {"i", "o", "baseAddress"}};
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine& commandLine) -> Converter {
        const GameModule module = gameModuleFromOption(commandLine);
        return [module](const std::filesystem::path& input, const std::filesystem::path& output) {
            decompileScene(input, output, module);
        };
    });
}
