#include "common/run_conversions.h"

#include "common/ascii.h"
#include "common/conversion_failure.h"
#include "common/platform_files.h"
#include "common/platform_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A path counts as a directory when it exists and, with links followed, is
// one. A path that does not exist is not a directory; any other failure to
// query the status is an error of the run.
bool isDirectory(const fs::path& path)
{
    return !path.empty() && fs::is_directory(fs::status(path));
}

bool namesSameFile(const fs::path& input, const fs::path& output)
{
    std::error_code error;
    return fs::exists(output, error) && fs::equivalent(input, output, error);
}

std::string countOf(std::size_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

// An output of this run, and the input it was made from.
struct EarlierOutput {
    fs::path output;
    fs::path input;
};

struct FileRunner {
    const FileKinds& kinds;
    const Converter& convert;
    const RunRequest& request;
    std::string_view programName;
    std::ostream& diagnostics;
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
    // twice is converted twice, as asked.)
    const EarlierOutput* earlierOutputAt(const fs::path& input, const fs::path& output) const
    {
        const EarlierOutput* earlier = nullptr;
        if (const auto byPath = outputsByPath.find(pathKey(output)); byPath != outputsByPath.end()) {
            earlier = &byPath->second;
        } else if (const std::optional<FileIdentity> file = fileIdentityOf(output)) {
            if (const auto byFile = outputsByFile.find(*file); byFile != outputsByFile.end()) earlier = &byFile->second;
        }
        if (earlier && namesSameFile(earlier->input, input)) return nullptr;
        return earlier;
    }

    void noteOutput(const fs::path& input, const fs::path& output)
    {
        const EarlierOutput made{output, input};
        outputsByPath.try_emplace(pathKey(output), made);
        if (const std::optional<FileIdentity> file = fileIdentityOf(output)) outputsByFile.try_emplace(*file, made);
    }

    void warn(const fs::path& subject, const Warning& warning)
    {
        if (request.quiet) return;
        diagnostics << programName << ": " << utf8Text(subject) << warning.location << ": warning: " << warning.message
                    << '\n';
    }

    void warnAll(const fs::path& input, const Warnings& warnings)
    {
        const std::size_t shown = std::min(warnings.size(), kWarningsShownPerFile);
        for (std::size_t k = 0; k < shown; ++k) warn(input, warnings[k]);
        if (warnings.size() > shown && !request.quiet) {
            diagnostics << programName << ": " << utf8Text(input) << ": "
                        << countOf(warnings.size() - shown, "more warning", "more warnings") << " not shown\n";
        }
    }

    // One file.
    void operator()(const fs::path& input, const fs::path& output)
    {
        Warnings warnings;
        try {
            if (namesSameFile(input, output)) {
                throw ConversionFailure("the output " + utf8Text(output) + " is the input file itself; it is left unchanged");
            }
            if (const EarlierOutput* earlier = earlierOutputAt(input, output)) {
                // Under -check nothing is written, but the run it checks would refuse this file.
                const bool writes = request.options.writeOutput;
                throw ConversionFailure("the output " + utf8Text(output) + (writes ? " was" : " would be") +
                                        " written from " + utf8Text(earlier->input) + " earlier in this run; it " +
                                        (writes ? "is" : "would be") + " left unchanged");
            }
            convert(input, output, request.options, warnings);
            noteOutput(input, output);
            warnAll(input, warnings);
            ++summary.converted;
        } catch (const ConversionFailure& failure) {
            warnAll(input, warnings);
            ++summary.failed;
            diagnostics << programName << ": " << utf8Text(input) << failure.location << ": " << failure.what() << '\n';
        }
        if (!warnings.empty()) ++summary.warned;
    }

    // Every regular file of `input` with the input extension (any letter
    // case), into `outputDirectory` under its stem.
    void convertDirectory(const fs::path& input, const fs::path& outputDirectory)
    {
        bool anyTaken = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(input)) {
            if (!fs::is_regular_file(entry.status())) continue;
            const fs::path& entryPath = entry.path();
            if (toLower(utf8Text(entryPath.extension())) != kinds.inputExtension) continue;
            anyTaken = true;
            (*this)(entryPath, outputDirectory / entryPath.stem().concat(kinds.outputExtension));
        }
        if (!anyTaken) {
            warn(input, {"", "no file with the extension " + std::string(kinds.inputExtension) + " in this directory"});
        }
    }

    fs::path besideInput(const fs::path& input) const
    {
        return fs::path(input).replace_extension(kinds.outputExtension);
    }

    // The only input. An output of the other kind than the input (a
    // directory for a file, or the other way round) is dropped.
    void convertOnly(const fs::path& input, const fs::path& output)
    {
        const bool inputIsDirectory = isDirectory(input);
        const bool dropped = !output.empty() && inputIsDirectory != isDirectory(output);
        if (dropped && inputIsDirectory) {
            warn(output, {"", "-o is dropped because it names no existing directory while the input " + utf8Text(input) +
                                  " is one; the outputs go beside their inputs"});
        } else if (dropped) {
            warn(output, {"", "-o is dropped because it names a directory while the input " + utf8Text(input) +
                                  " is a file; the output goes beside it, as " + utf8Text(besideInput(input))});
        }
        const fs::path chosen = dropped ? fs::path() : output;
        if (inputIsDirectory) {
            convertDirectory(input, chosen.empty() ? input : chosen);
        } else {
            (*this)(input, chosen.empty() ? besideInput(input) : chosen);
        }
    }

    // One of several inputs; `outputDirectory` is an existing directory or
    // empty (each output beside its input).
    void convertOneOfSeveral(const fs::path& input, const fs::path& outputDirectory)
    {
        if (isDirectory(input)) {
            convertDirectory(input, outputDirectory.empty() ? input : outputDirectory);
        } else if (outputDirectory.empty()) {
            (*this)(input, besideInput(input));
        } else {
            (*this)(input, outputDirectory / input.stem().concat(kinds.outputExtension));
        }
    }
};

}  // namespace

void enforceStrict(const ConversionOptions& options, const Warnings& warnings)
{
    if (options.writeOutput && options.failOnWarning && !warnings.empty()) {
        throw ConversionFailure("not written: " + countOf(warnings.size(), "warning", "warnings") + " under -strict");
    }
}

RunRequest runRequestFrom(const CommandLine& commandLine)
{
    std::vector<std::pair<int, std::string>> inputs;
    if (commandLine.has("i")) inputs.emplace_back(commandLine.valuePosition("i"), commandLine.get("i", ""));
    for (const UnusedArgument& argument : commandLine.unusedArguments()) {
        // Hyphened words are unknown options, which the program refuses.
        if (!argument.text.starts_with('-')) inputs.emplace_back(argument.position, argument.text);
    }
    std::sort(inputs.begin(), inputs.end());

    RunRequest request;
    for (auto& [position, text] : inputs) request.inputs.push_back(std::move(text));
    if (commandLine.has("o")) request.output = commandLine.get("o", "");
    request.options.writeOutput = !commandLine.hasSwitch("check");
    request.options.failOnWarning = commandLine.hasSwitch("strict");
    request.quiet = commandLine.hasSwitch("q");
    return request;
}

ConversionSummary runConversions(const RunRequest& request, const FileKinds& kinds, const Converter& convert,
                                 std::string_view programName, std::ostream& diagnostics)
{
    std::vector<fs::path> inputs;
    for (const std::string& text : request.inputs) inputs.push_back(text.empty() ? fs::current_path() : pathFromUtf8(text));
    if (inputs.empty()) inputs.push_back(fs::current_path());
    const fs::path output = request.output ? pathFromUtf8(*request.output) : fs::path();

    FileRunner run{kinds, convert, request, programName, diagnostics, {}, {}, {}};
    if (inputs.size() == 1) {
        run.convertOnly(inputs.front(), output);
        return run.summary;
    }
    if (!output.empty() && !isDirectory(output)) {
        throw CommandLineRefused("-o " + utf8Text(output) + " is not an existing directory; with " +
                                 std::to_string(inputs.size()) + " inputs it must name the directory for their outputs");
    }
    for (const fs::path& input : inputs) run.convertOneOfSeveral(input, output);
    return run.summary;
}
