#include "common/platform_console.h"
#include "common/program.h"
#include "decompiler/decompile_scene.h"
#include "decompiler/game_module.h"
#include "decompiler/scene_schema.h"

#include <memory>

namespace {

// Adjacent literals are joined into one text, so a line of help ends only where a \n is written.
// Doubled backslashes print as single ones: "\\t" reaches the reader as \t. Option names are
// repeated in main's option lists and the layout names in schemaOfLayout's message, so a change
// here has to be carried there too.
constexpr std::string_view kUsage =
    "Usage: Kelpdump [options] [<input>...]\n"
    "\n"
    "Decompiles binary scene files (.cs) into XML scene documents (.xml).\n"
    "\n"
    "  <input>, -i, --input <input>\n"
    "                        a scene file, or a directory whose .cs files are all\n"
    "                        decompiled (default: the current directory); every\n"
    "                        input is decompiled, in the order given; - reads\n"
    "                        standard input\n"
    "  -o, --output <output> the document to write, or an existing directory for\n"
    "                        the documents (default: beside each input, as .xml);\n"
    "                        - writes standard output (the default for input -)\n"
    "  -baseAddress, --base-address <value>\n"
    "                        adds to each FIFA06 accessor a comment with its address\n"
    "                        in a game module; the value is a game id (fifa07,\n"
    "                        fifa08, fifa10, wc06, euro08, fm13) or a base address\n"
    "                        (decimal, or hexadecimal after 0x; 0: no comments)\n"
    "  -check, --check       reads and reports only, writes nothing; exit status 1\n"
    "                        when any file has a warning or fails\n"
    "  -force, --force       replaces a document that differs from the one written\n"
    "  -r, --recursive       takes a directory input's subfolders too, at any depth;\n"
    "                        the tree is mirrored under an -o directory\n"
    "  -l, -list, --list     writes no document: lists each scene file on standard\n"
    "                        output, one tab-separated line each for its layout,\n"
    "                        size, records of each kind and entries' names (tabs,\n"
    "                        line breaks, backslashes and bytes that are not\n"
    "                        printable UTF-8 as \\t, \\n, \\\\ and \\xHH)\n"
    "  -schema, --schema <layout>\n"
    "                        writes no document: prints the XML Schema of the\n"
    "                        documents of a layout (FIFA2003, FIFA2004, FIFA2005,\n"
    "                        CL0405 or FIFA06), for an editor or xmllint to check\n"
    "                        documents against\n"
    "  -q, --quiet           prints no warnings and no progress (failures are still\n"
    "                        reported)\n"
    "  -h, -help, --help     prints this text\n"
    "  -V, -version, --version\n"
    "                        prints the version\n"
    "  --                    ends the options: every later word is an input\n"
    "\n"
    "Option names may be written in any letter case, a long one also as\n"
    "--name=value; an unknown option ends the run before anything is\n"
    "decompiled. A document is written completely or not at all, and an existing\n"
    "document that differs from the new one (an edited one) is kept: that file\n"
    "fails, unless -force. On standard error each file gets a line per warning\n"
    "(\"Kelpdump: <input>: warning: ...\", where the file is not what it claims:\n"
    "it is cut short, a marker is wrong, a reference names nothing, a text is not\n"
    "UTF-8) and a line if it cannot be converted; the run goes on with the next\n"
    "file.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any file failed (with\n"
    "-check: or had a warning), 2 when the command line was refused or memory ran\n"
    "out.\n"
    "\n"
#ifdef _WIN32
    "More in the manual: the README.\n";
#else
    "More in the manual: man Kelpdump, and the README.\n";
#endif

// The schema of the layout `name` names (in any letter case).
std::string schemaOfLayout(std::string_view name)
{
    const SceneVersion version = versionFromTypeText(name);
    // None is the result for a text that names no layout, say FIFA1999. The throw keeps
    // sceneSchema from being asked for a layout that does not exist, and the message quotes the
    // text as it was given.
    if (version == SceneVersion::None) {
        throw CommandLineRefused("unknown layout '" + std::string(name) +
                                 "' for -schema; the layouts are FIFA2003, FIFA2004, FIFA2005, CL0405 and FIFA06");
    }
    return sceneSchema(version);
}

}  // namespace

int main(int argc, char** argv)
{
    // Locals are destroyed in reverse order, so the console outlives the arguments and the whole
    // of runProgram, including whatever that prints last.
    const Utf8Console console;
    const Utf8Arguments arguments(argc, argv);
    // The first list of names holds the options that kUsage shows with a value, the second the
    // plain switches; a new option needs an entry in the right list as well as its help text. The
    // schema option stands in the first list and again in the last member, which ties it to
    // schemaOfLayout.
    const ProgramInfo program{"Kelpdump",
                              kUsage,
                              {.inputExtension = ".cs",
                               .outputExtension = ".xml",
                               .outputsAreEdited = true,
                               .outputKindsProgram = "a .xml file is a scene document, which Kelppack compiles"},
                              {{"i", "input"}, {"o", "output"}, {"baseAddress", "base-address"}, {"schema", "schema"}},
                              {{"check", "check"}, {"force", "force"}, {"q", "quiet"}, {"list", "list"}, {"l"}, {"r", "recursive"}},
                              {"schema", "schema", schemaOfLayout}};
    return runProgram(arguments.count(), arguments.values(), program, [](const CommandLine& commandLine) {
        GameModuleOption moduleOption = gameModuleFromOption(commandLine);
        // A copy, because both functions returned below capture the module by value, while the
        // warnings are moved out of moduleOption separately.
        const GameModule module = moduleOption.module;
        // Whether any scene of the run was FIFA06, the layout that the
        // module's address comments are for.
        const auto anyFifa06Scene = std::make_shared<bool>(false);
        const bool listing = asksForListing(commandLine);
        // The captures are by value since this function is called after the locals here are gone.
        // The copied shared_ptr still points to the same flag that the closing function reads; a
        // captured plain bool would give each function its own.
        return ConverterSetup{[module, anyFifa06Scene, listing](const std::filesystem::path& input,
                                                                const std::filesystem::path& output,
                                                                const ConversionOptions& options, Warnings& warnings) {
            // Both calls return the layout they found, so the FIFA06 flag is kept in a listing run
            // too. listScene gets neither the output path nor the conversion options, as a listing
            // writes no document.
            const SceneVersion version = listing ? listScene(input, module, warnings)
                                                 : decompileScene(input, output, module, options, warnings);
            // The flag goes from false to true and is not reset: a FIFA2004, a FIFA06 and a CL0405
            // scene in a row leave it true. An input whose call throws does not reach this line
            // and so does not count.
            if (version == SceneVersion::FIFA06) *anyFifa06Scene = true;
        }, std::move(moduleOption.warnings), [module, anyFifa06Scene] {
            // The flag is read when this function is called, not when it is created, so it
            // reflects the inputs handled up to then.
            return unusedGameModuleWarnings(module, *anyFifa06Scene);
        }};
    });
}
