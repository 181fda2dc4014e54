#include "common/platform_console.h"
#include "common/program.h"
#include "decompiler/decompile_scene.h"
#include "decompiler/game_module.h"

#include <memory>

namespace {

constexpr std::string_view kUsage =
    "Usage: Kelpdump [options] [<input>...]\n"
    "\n"
    "Decompiles binary scene files (.cs) into XML scene documents (.xml).\n"
    "\n"
    "  <input>, -i <input>   a scene file, or a directory whose .cs files are all\n"
    "                        decompiled (default: the current directory); several\n"
    "                        inputs are decompiled in the order given\n"
    "  -o <output>           the document to write, or the directory for the\n"
    "                        documents (default: beside each input, as .xml);\n"
    "                        with several inputs, an existing directory\n"
    "  -baseAddress <value>  adds to each FIFA06 accessor a comment with its address\n"
    "                        in a game module; the value is a game id (fifa07,\n"
    "                        fifa08, fifa10, wc06, euro08, fm13) or a base address\n"
    "                        (decimal, or hexadecimal after 0x)\n"
    "  -check                reads and reports only, writes nothing; exit status 1\n"
    "                        when any file has a warning or fails\n"
    "  -q                    prints no warnings (failures are still reported)\n"
    "  -h, -help, --help     prints this text\n"
    "  --version, -V         prints the version\n"
    "\n"
    "Option names may be written in any letter case; an unknown option ends the\n"
    "run before anything is decompiled. A document is written completely or not\n"
    "at all. On standard error each file gets a line per warning (\"Kelpdump:\n"
    "<input>: warning: ...\", where the file is not what it claims: it is cut\n"
    "short, a marker is wrong, a reference names nothing, a text is not UTF-8)\n"
    "and a line if it cannot be converted; the run goes on with the next file.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any file failed (with\n"
    "-check: or had a warning), 2 when the command line was refused or an error\n"
    "ended the run.\n";

}  // namespace

int main(int argc, char** argv)
{
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    const ProgramInfo program{"Kelpdump", kUsage, ".cs", ".xml", {"i", "o", "baseAddress"}, {"check", "q"}};
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine& commandLine) {
        GameModuleOption moduleOption = gameModuleFromOption(commandLine);
        const GameModule module = moduleOption.module;
        // Whether any scene of the run was FIFA06, the layout that the
        // module's address comments are for.
        const auto anyFifa06Scene = std::make_shared<bool>(false);
        return ConverterSetup{[module, anyFifa06Scene](const std::filesystem::path& input,
                                                       const std::filesystem::path& output,
                                                       const ConversionOptions& options, Warnings& warnings) {
            if (decompileScene(input, output, module, options, warnings) == SceneVersion::FIFA06) {
                *anyFifa06Scene = true;
            }
        }, std::move(moduleOption.warnings), [module, anyFifa06Scene] {
            return unusedGameModuleWarnings(module, *anyFifa06Scene);
        }};
    });
}
