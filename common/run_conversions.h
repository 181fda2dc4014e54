#pragma once

#include "common/run_plan.h"
#include "common/run_request.h"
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

struct ConversionSummary {
    unsigned converted = 0;
    unsigned failed = 0;
    unsigned warned = 0;                   // files with at least one warning, failed or not
    unsigned directoriesWithoutInput = 0;  // input directories without a file to convert
};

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
