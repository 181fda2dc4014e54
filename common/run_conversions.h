#pragma once

#include "common/command_line.h"
#include "common/conversion_options.h"
#include "common/warnings.h"
#include "common/windows_names.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Converts one input file into one output file, adding each finding that
// does not stop the conversion to `warnings` (which starts empty). A file
// that cannot be converted raises ConversionFailure, and its output is left
// as it was; any other exception ends the run. A converter writes through
// an AtomicOutputFile made with the options it is given, and calls
// enforceStrict before it commits that file. The path "-" is standard input
// as an input and standard output as an output (standard_streams.h).
using Converter = std::function<void(const std::filesystem::path& input, const std::filesystem::path& output,
                                      const ConversionOptions& options, Warnings& warnings)>;

// For a converter that has read its input, before it commits its output:
// raises ConversionFailure ("not written: ...") when the input has warnings
// under -strict. Not under -check, which reports the warnings and writes
// nothing anyway (its output still commits, to compare with an existing
// file).
void enforceStrict(const ConversionOptions& options, const Warnings& warnings);

// What the run knows of the terminal it runs in.
struct RunTerminal {
    bool standardOutput = false;      // standard output is a terminal
    unsigned errorColumns = 0;        // standard error is a terminal this wide; 0: it is not one
};

// The run a command line asks for.
struct RunRequest {
    // The inputs as typed, in the order given: every value of "i" and every
    // argument that is neither an option nor a value. An empty text is the
    // current directory; no inputs at all, too. "-" is standard input.
    std::vector<std::string> inputs;
    std::optional<std::string> output;  // "o" as typed; an empty text counts as absent; "-" is standard output
    ConversionOptions options;          // the switches "check" and "strict"
    bool force = false;                 // the switch "force": differing outputs are replaced all the same
    bool quiet = false;                 // the switch "q": no warnings, no progress
    bool listing = false;               // the switch "list" or "l": every file is listed on standard output
    RunTerminal terminal;
    // The words name files as Windows reads names (windows_names.h; the
    // Windows build's default): wildcards in an input's last component are
    // expanded, reserved device names are refused, and a trailing dot or
    // blank of an input's name is not carried into its output's name.
    bool windowsNameRules = kWindowsNameRules;
};

// Reads the options "i", "o", "check", "strict", "force", "q", "list" and
// "l" and takes the operands as inputs.
RunRequest runRequestFrom(const CommandLine& commandLine);

// The two kinds of file a program converts.
struct FileKinds {
    std::string_view inputExtension;   // taken in directory mode, any letter case
    std::string_view outputExtension;  // given to every output file
    // Outputs where users' edits live (documents): an existing output that
    // differs from the new one is kept. Otherwise outputs are build
    // products (scene files), kept only when one differs and was changed
    // after its input (by a game update): more than kNewerMarginSeconds
    // after the input's modification time.
    bool outputsAreEdited = false;
    bool outputIsBinary = false;  // never written to a terminal
};

// File systems that keep times to 2 seconds (FAT) make a scene file written
// just after its document look that much newer.
inline constexpr int kNewerMarginSeconds = 2;

struct ConversionSummary {
    unsigned converted = 0;
    unsigned failed = 0;
    unsigned warned = 0;                   // files with at least one warning, failed or not
    unsigned directoriesWithoutInput = 0;  // input directories without a file to convert
};

// One file of the run: what to read, where to write, or why it fails
// without being converted.
struct PlannedFile {
    std::filesystem::path input;
    std::filesystem::path output;
    std::string failure;  // non-empty: the file fails with this reason
};

// The files of a run, in the order they are converted.
struct RunPlan {
    std::vector<PlannedFile> files;
    std::vector<std::filesystem::path> emptyDirectories;  // directory inputs without a file to convert
};

// Resolves each input and the output to paths and chooses single-file or
// directory mode per input: a directory gives its regular files with the
// input extension (any letter case), by name. An input that cannot be
// examined or listed, and an entry of the extension whose status cannot be
// read, are planned as files that fail on their own.
//
// Under Windows name rules, an input word whose last component holds "*"
// or "?" and that names no existing file (nor begins with "\\?\") gives
// the regular files of its folder that the component matches, by name, each
// an input of its own; one that matches none fails on its own ("no file
// matches stad*.cs"). The output is never expanded. An input or output
// whose name is a reserved device name fails on its own, as does each such
// entry of an input directory; the output word NUL (any case) for a single
// file is the device that takes everything and keeps nothing.
//
// A run that cannot start (an output that does not fit the inputs: a
// directory input with an output that is no existing directory, several
// inputs with one that is no directory, standard input among several
// inputs or into a directory, a binary output to a terminal) raises
// CommandLineRefused before anything is converted or written.
RunPlan planRun(const RunRequest& request, const FileKinds& kinds);

// Calls `convert` once per planned file, strictly one after another.
//
// On `diagnostics`, each file's warnings come first, one line each,
// "<programName>: <input><location>: warning: <message>" (at most 20, then
// one line with the number left unsaid; none under "quiet"); then a failed
// file gets one line "<programName>: <input><location>: <reason>", and the
// run goes on. A directory without a matching file gets a warning line. An
// output that names the input file itself is never written, nor one
// written earlier in the run from another input; an existing output that
// differs from the new one is kept as FileKinds says, unless "force". When
// standard error is a terminal and there are several files, a progress
// line shows the file being converted.
ConversionSummary runConversions(const RunPlan& plan, const RunRequest& request, const FileKinds& kinds,
                                 const Converter& convert, std::string_view programName, std::ostream& diagnostics);

// At most this many warnings are printed for one file.
inline constexpr std::size_t kWarningsShownPerFile = 20;
