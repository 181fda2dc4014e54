#pragma once

#include "common/command_line.h"
#include "common/conversion_options.h"
#include "common/warnings.h"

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
// enforceStrict before it commits that file.
using Converter = std::function<void(const std::filesystem::path& input, const std::filesystem::path& output,
                                      const ConversionOptions& options, Warnings& warnings)>;

// For a converter that has read its input, before it commits its output:
// raises ConversionFailure ("not written: ...") when the input has warnings
// under -strict. Not under -check, which reports the warnings and writes
// nothing anyway (its output still commits, to compare with an existing
// file).
void enforceStrict(const ConversionOptions& options, const Warnings& warnings);

// The run a command line asks for.
struct RunRequest {
    // The inputs as typed, in the order given: the value of "i" and every
    // argument that is neither an option nor a value. An empty text is the
    // current directory; no inputs at all, too.
    std::vector<std::string> inputs;
    std::optional<std::string> output;  // "o" as typed; an empty text counts as absent
    ConversionOptions options;          // the switches "check" and "strict"
    bool quiet = false;                 // the switch "q": no warnings are printed
};

// Reads the options "i", "o", "check", "strict" and "q" and takes the
// unused arguments as inputs, except those that begin with a hyphen: they
// are unknown options, which the program refuses before it asks for this.
RunRequest runRequestFrom(const CommandLine& commandLine);

// The two kinds of file a program converts.
struct FileKinds {
    std::string_view inputExtension;   // taken in directory mode, any letter case
    std::string_view outputExtension;  // given to every output file
};

struct ConversionSummary {
    unsigned converted = 0;
    unsigned failed = 0;
    unsigned warned = 0;  // files with at least one warning, failed or not
};

// Resolves each input and the output to paths, chooses single-file or
// directory mode per input and calls `convert` once per input file,
// strictly one after another.
//
// On `diagnostics`, each file's warnings come first, one line each,
// "<programName>: <input><location>: warning: <message>" (at most 20, then
// one line with the number left unsaid; none under "quiet"); then a failed
// file gets one line "<programName>: <input><location>: <reason>", and the
// run goes on. A directory without a matching file, and an output that is
// dropped because it is not of the input's kind, get a warning line too.
// An output that names the input file itself is never written.
//
// A run that cannot start (several inputs with an output that is not an
// existing directory) raises CommandLineRefused before converting anything.
// Errors of the file system (listing a directory, querying a status) leave
// this function as std::filesystem::filesystem_error.
ConversionSummary runConversions(const RunRequest& request, const FileKinds& kinds, const Converter& convert,
                                 std::string_view programName, std::ostream& diagnostics);

// At most this many warnings are printed for one file.
inline constexpr std::size_t kWarningsShownPerFile = 20;
