#include "common/run_conversions.h"

#include "common/ascii.h"
#include "common/conversion_failure.h"
#include "common/platform_files.h"
#include "common/platform_text.h"
#include "common/progress_line.h"
#include "common/standard_streams.h"
#include "common/wildcard.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string countOf(std::size_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

bool namesSameFile(const fs::path& input, const fs::path& output)
{
    if (isStandardStream(input) || isStandardStream(output)) return false;
    std::error_code error;
    return fs::exists(output, error) && fs::equivalent(input, output, error);
}

// True when `output` is a regular file changed more than the margin after
// `input` was: a scene file that a game update replaced after its document
// was made.
bool changedAfter(const fs::path& output, const fs::path& input)
{
    if (isStandardStream(input) || statusOf(output).kind != PathStatus::RegularFile) return false;
    std::error_code outputError, inputError;
    const fs::file_time_type outputTime = fs::last_write_time(output, outputError);
    const fs::file_time_type inputTime = fs::last_write_time(input, inputError);
    if (outputError || inputError) return false;
    return outputTime - inputTime > std::chrono::seconds(kNewerMarginSeconds);
}

}  // namespace

namespace {

// An output of this run, and the input it was made from.
struct EarlierOutput {
    fs::path output;
    fs::path input;
    std::optional<FileIdentity> file;  // the identity its path held once written
};

struct FileRunner {
    const FileKinds& kinds;
    const Converter& convert;
    const RunRequest& request;
    std::string_view programName;
    std::ostream& diagnostics;
    ProgressLine& progress;
    ConversionSummary summary;
    // The outputs of this run so far, by their absolute paths and by the
    // identities of their files (once they exist): a path can name the
    // file of another in ways only the file system knows (letter case,
    // links).
    std::map<fs::path, EarlierOutput> outputsByPath;
    std::map<FileIdentity, EarlierOutput> outputsByFile;

    static fs::path pathKey(const fs::path& output)
    {
        std::error_code error;
        const fs::path absolute = fs::absolute(output, error);
        return (error ? output : absolute).lexically_normal();
    }

    // The earlier output of this run that `output` names, when it was made
    // from another input than `input`: two inputs of one name given with
    // one -o directory, or names that differ only in letter case. Writing
    // `output` would replace what that input made. (The same input given
    // twice is converted twice, as asked.) An identity counts only while
    // the earlier output's path still holds it: another process that
    // replaces that file frees the identity for a file of its own.
    const EarlierOutput* earlierOutputAt(const fs::path& input, const fs::path& output) const
    {
        if (isStandardStream(output)) return nullptr;
        const EarlierOutput* earlier = nullptr;
        if (const auto byPath = outputsByPath.find(pathKey(output)); byPath != outputsByPath.end()) {
            earlier = &byPath->second;
        } else if (const std::optional<FileIdentity> file = fileIdentityOf(output)) {
            if (const auto byFile = outputsByFile.find(*file);
                byFile != outputsByFile.end() && fileIdentityOf(byFile->second.output) == file) {
                earlier = &byFile->second;
            }
        }
        if (earlier && namesSameFile(earlier->input, input)) return nullptr;
        return earlier;
    }

    void noteOutput(const fs::path& input, const fs::path& output)
    {
        if (isStandardStream(output)) return;
        const std::optional<FileIdentity> file = fileIdentityOf(output);
        const EarlierOutput made{output, input, file};
        outputsByPath.try_emplace(pathKey(output), made);
        if (file) outputsByFile.insert_or_assign(*file, made);
    }

    void warn(const std::string& subject, const Warning& warning)
    {
        if (request.quiet) return;
        progress.clear();
        diagnostics << programName << ": " << subject << warning.location << ": warning: " << warning.message << '\n';
    }

    void warnAll(const fs::path& input, const Warnings& warnings)
    {
        const std::size_t shown = std::min(warnings.size(), kWarningsShownPerFile);
        for (std::size_t k = 0; k < shown; ++k) warn(nameOfInput(input), warnings[k]);
        if (warnings.size() > shown && !request.quiet) {
            diagnostics << programName << ": " << nameOfInput(input) << ": "
                        << countOf(warnings.size() - shown, "more warning", "more warnings") << " not shown\n";
        }
    }

    void fail(const fs::path& input, const std::string& location, const std::string& reason)
    {
        ++summary.failed;
        progress.clear();
        diagnostics << programName << ": " << nameOfInput(input) << location << ": " << reason << '\n';
    }

    // Why an existing output is kept, in this program's terms.
    std::string keptReason(const fs::path& output) const
    {
        const std::string what = kinds.outputsAreEdited
                                     ? " exists and differs from this file's document (edited?)"
                                     : " exists, differs from this document's scene file and was changed after the "
                                       "document (a game update?)";
        const bool writes = request.options.writeOutput;
        return nameOfOutput(output) + what + (writes ? "; not replaced" : "; it would not be replaced") +
               "; -force replaces it";
    }

    // The reason the output cannot be written before anything is tried:
    // it is the input, another input of the run wrote it, or its folder is
    // missing (and is not one this run makes: a subfolder under -o of -r).
    // Empty when there is none.
    std::string obstacleTo(const PlannedFile& file) const
    {
        const fs::path& input = file.input;
        const fs::path& output = file.output;
        const bool writes = request.options.writeOutput;
        if (namesSameFile(input, output)) {
            std::string reason = "the output " + utf8Text(output) + " is the input file itself; it is left unchanged";
            const bool ofTheOutputKind = toLower(utf8Text(input.extension())) == kinds.outputExtension;
            if (ofTheOutputKind && !kinds.outputKindsProgram.empty()) reason += "; " + std::string(kinds.outputKindsProgram);
            return reason;
        }
        if (const EarlierOutput* earlier = earlierOutputAt(input, output)) {
            // Under -check nothing is written, but the run it checks would refuse this file.
            return "the output " + utf8Text(output) + (writes ? " was" : " would be") + " written from " +
                   nameOfInput(earlier->input) + " earlier in this run; it " + (writes ? "is" : "would be") +
                   " left unchanged";
        }
        if (!isStandardStream(output) && !file.makesOutputFolder) {
            const fs::path folder = output.parent_path();
            if (!folder.empty() && statusOf(folder).kind == PathStatus::Missing) {
                return "cannot create " + utf8Text(output) + ": the folder " + utf8Text(folder) + " does not exist";
            }
        }
        return {};
    }

    // Makes the folder of an output that -r mirrors under -o, when it is
    // missing (never under -check); the reason when that fails.
    std::string madeOutputFolder(const PlannedFile& file) const
    {
        if (!file.makesOutputFolder || !request.options.writeOutput) return {};
        const fs::path folder = file.output.parent_path();
        std::error_code error;
        fs::create_directories(folder, error);
        return error ? "cannot create the folder " + utf8Text(folder) + ": " + error.message() : std::string();
    }

    // One file.
    void operator()(const PlannedFile& file)
    {
        if (!file.failure.empty()) return fail(file.input, {}, file.failure);
        if (const std::string obstacle = obstacleTo(file); !obstacle.empty()) {
            return fail(file.input, {}, obstacle);
        }
        if (const std::string notMade = madeOutputFolder(file); !notMade.empty()) return fail(file.input, {}, notMade);
        ConversionOptions options = request.options;
        options.keepDifferingOutput =
            !request.force && (kinds.outputsAreEdited || changedAfter(file.output, file.input));
        Warnings warnings;
        try {
            convert(file.input, file.output, options, warnings);
            noteOutput(file.input, file.output);
            warnAll(file.input, warnings);
            ++summary.converted;
        } catch (const ExistingOutputKept& kept) {
            warnAll(file.input, warnings);
            fail(file.input, {}, keptReason(file.output));
        } catch (const ConversionFailure& failure) {
            warnAll(file.input, warnings);
            fail(file.input, failure.location, failure.what());
        } catch (const fs::filesystem_error& error) {
            // A file operation that failed for this file alone.
            warnAll(file.input, warnings);
            const bool aboutInput = error.path1().empty() || error.path1() == file.input;
            fail(file.input, {}, (aboutInput ? "" : utf8Text(error.path1()) + ": ") + error.code().message());
        }
        if (!warnings.empty()) ++summary.warned;
    }
};

}  // namespace

void enforceStrict(const ConversionOptions& options, const Warnings& warnings)
{
    if (options.writeOutput && options.failOnWarning && !warnings.empty()) {
        throw ConversionFailure("not written: " + countOf(warnings.size(), "warning", "warnings") + " under -strict");
    }
}

bool asksForListing(const CommandLine& commandLine)
{
    return commandLine.hasSwitch("list") || commandLine.hasSwitch("l");
}

RunRequest runRequestFrom(const CommandLine& commandLine)
{
    std::vector<ArgumentWord> inputs = commandLine.values("i");
    const std::vector<ArgumentWord>& operands = commandLine.operands();
    inputs.insert(inputs.end(), operands.begin(), operands.end());
    std::sort(inputs.begin(), inputs.end(),
              [](const ArgumentWord& a, const ArgumentWord& b) { return a.position < b.position; });

    RunRequest request;
    for (ArgumentWord& input : inputs) request.inputs.push_back(std::move(input.text));
    if (commandLine.has("o")) request.output = commandLine.get("o", "");
    request.options.writeOutput = !commandLine.hasSwitch("check");
    request.options.failOnWarning = commandLine.hasSwitch("strict");
    request.force = commandLine.hasSwitch("force");
    request.quiet = commandLine.hasSwitch("q");
    request.listing = asksForListing(commandLine);
    request.recursive = commandLine.hasSwitch("r");
    return request;
}

ConversionSummary runConversions(const RunPlan& plan, const RunRequest& request, const FileKinds& kinds,
                                 const Converter& convert, std::string_view programName, std::ostream& diagnostics)
{
    const bool showsProgress = !request.quiet && plan.files.size() > 1;
    ProgressLine progress(diagnostics, showsProgress ? request.terminal.errorColumns : 0);
    FileRunner run{kinds, convert, request, programName, diagnostics, progress, {}, {}, {}};
    for (const PlanWarning& warning : plan.warnings) run.warn(utf8Text(warning.subject), {"", warning.message});
    run.summary.directoriesWithoutInput = plan.directoriesWithoutInput;
    for (std::size_t k = 0; k < plan.files.size(); ++k) {
        const PlannedFile& file = plan.files[k];
        progress.show(k + 1, plan.files.size(), nameOfInput(file.input));
        run(file);
    }
    return run.summary;
}
