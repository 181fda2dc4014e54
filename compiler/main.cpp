/*
 * Starts the command line program that turns XML scene documents into binary scene files. It
 * describes the program as data (name, usage text, file kinds, option names) and hands that with
 * the arguments to runProgram, whose result becomes the exit status. The conversion itself comes
 * in through a callback that supplies compileScene.
 */
#include "common/platform_console.h"
#include "common/program.h"
#include "compiler/compile_scene.h"

namespace {

// One literal, joined from adjacent pieces. The preprocessor picks the last piece, so each branch
// has to carry its own semicolon. Nothing ties this text to the option tables in main: an option
// added, renamed or dropped there has to be changed here too.
constexpr std::string_view kUsage =
    "Usage: Kelppack [options] [<input>...]\n"
    "\n"
    "Compiles XML scene documents (.xml) into binary scene files (.cs).\n"
    "\n"
    "  <input>, -i, --input <input>\n"
    "                        a document, or a directory whose .xml files are all\n"
    "                        compiled (default: the current directory); every\n"
    "                        input is compiled, in the order given; - reads\n"
    "                        standard input\n"
    "  -o, --output <output> the scene file to write, or an existing directory for\n"
    "                        the scene files (default: beside each input, as .cs);\n"
    "                        - writes standard output (not a terminal)\n"
    "  -check, --check       reads and reports only, writes nothing; exit status 1\n"
    "                        when any document has a warning or fails\n"
    "  -strict, --strict     a document with a warning fails and is not written\n"
    "  -force, --force       replaces a scene file that differs and was changed\n"
    "                        after its document\n"
    "  -r, --recursive       takes a directory input's subfolders too, at any depth;\n"
    "                        the tree is mirrored under an -o directory\n"
    "  -q, --quiet           prints no warnings and no progress (failures are still\n"
    "                        reported)\n"
    "  -h, -help, --help     prints this text\n"
    "  -V, -version, --version\n"
    "                        prints the version\n"
    "  --                    ends the options: every later word is an input\n"
    "\n"
    "Option names may be written in any letter case, a long one also as\n"
    "--name=value; an unknown option ends the run before anything is compiled.\n"
    "The Layout element's Type (FIFA2003, FIFA2004, FIFA2005, CL0405 or FIFA06)\n"
    "chooses the layout. A scene file is written completely or not at all; an\n"
    "existing one that differs and was changed more than 2 seconds after its\n"
    "document (by a game update) is kept: that document fails, unless -force.\n"
    "On standard error each document gets a line per warning (\"Kelppack:\n"
    "<input>:<line>:<column>: warning: ...\", where the reading departs from the\n"
    "text) and a line if it cannot be compiled; the run goes on with the next\n"
    "document.\n"
    "\n"
    "Exit status: 0 when every document was compiled, 1 when any document\n"
    "failed (with -check: or had a warning), 2 when the command line was\n"
    "refused or memory ran out.\n"
    "\n"
#ifdef _WIN32
    "More in the manual: the README.\n";
#else
    "More in the manual: man Kelppack, and the README.\n";
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Declared first, so it is destroyed last, after the arguments and the program description.
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    // Options come in two tables, each pair giving a short and a long name: first those that take
    // a value, then the plain switches. So "r" with "recursive" stands for -r and --recursive,
    // while "check" appears twice because the usage text spells it -check and --check.
    const ProgramInfo program{"Kelppack",
                              kUsage,
                              {.inputExtension = ".xml",
                               .outputExtension = ".cs",
                               .outputIsBinary = true,
                               .outputKindsProgram = "a .cs file is a binary scene file, which Kelpdump decompiles"},
                              {{"i", "input"}, {"o", "output"}},
                              {{"check", "check"}, {"strict", "strict"}, {"force", "force"}, {"q", "quiet"}, {"r", "recursive"}}};
    // The callback leaves its command line unnamed because the setup is the same whatever options
    // were given. The arguments and the description are locals of main, so they last until
    // runProgram has returned.
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine&) {
        return ConverterSetup{compileScene, {}, {}};
    });
}
