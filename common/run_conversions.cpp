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

std::string inputName(const fs::path& input)
{
    return isStandardStream(input) ? kStandardInputName : utf8Text(input);
}

std::string outputName(const fs::path& output)
{
    return isStandardStream(output) ? kStandardOutputName : utf8Text(output);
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

// Every regular file of `directory` with the input extension (any letter
// case), by name, each into `outputDirectory` under its stem. A listing
// that fails, and an entry of the extension that cannot be looked at, fail
// on their own.
void planDirectory(const fs::path& directory, const fs::path& outputDirectory, const FileKinds& kinds, RunPlan& plan)
{
    std::vector<FolderEntry> entries;
    if (!listFolder(directory, entries)) {
        plan.files.push_back({directory, {}, "cannot list the folder: " + lastSystemError()});
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    bool anyTaken = false;
    for (const FolderEntry& entry : entries) {
        if (toLower(utf8Text(entry.name.extension())) != kinds.inputExtension) continue;
        if (entry.status.kind == PathStatus::Missing) continue;  // a link that names nothing
        const fs::path entryPath = directory / entry.name;
        const fs::path output = outputDirectory / entry.name.stem().concat(kinds.outputExtension);
        if (entry.status.kind == PathStatus::Unexaminable) {
            plan.files.push_back({entryPath, output, "cannot read: " + entry.status.reason});
            anyTaken = true;
        } else if (entry.status.kind == PathStatus::RegularFile) {
            plan.files.push_back({entryPath, output, {}});
            anyTaken = true;
        }
    }
    if (!anyTaken) plan.emptyDirectories.push_back(directory);
}

// The input as Windows names the file it opens: without the trailing dots
// and blanks of its name ("stadium.cs." is "stadium.cs"), unless the path
// is verbatim.
fs::path asWindowsNamesIt(const fs::path& input, const RunRequest& request)
{
    if (!request.windowsNameRules || isVerbatimPath(utf8Text(input))) return input;
    const std::string name = utf8Text(input.filename());
    const std::string_view kept = withoutTrailingDotsAndBlanks(name);
    return kept.size() == name.size() ? input : fs::path(input).replace_filename(pathFromUtf8(kept));
}

fs::path besideInput(const fs::path& input, const FileKinds& kinds, const RunRequest& request)
{
    return asWindowsNamesIt(input, request).replace_extension(kinds.outputExtension);
}

// Why an input cannot be read or an output written under Windows name
// rules: its name is a device's. Empty when it is none.
std::string deviceNameOfInput(const fs::path& input)
{
    const std::string device = reservedDeviceName(utf8Text(input));
    if (device.empty()) return {};
    return "'" + device + "' is a device name on Windows, not a file name; not read (rename the file, or give its "
           "full path after \\\\?\\)";
}

std::string deviceNameOfOutput(const fs::path& output)
{
    const std::string device = reservedDeviceName(utf8Text(output));
    if (device.empty()) return {};
    return "cannot write " + utf8Text(output) + ": '" + device +
           "' is a device name on Windows, not a file name (choose another output name)";
}

// Under Windows name rules, after planDirectory: the entries of
// `directory` with the input extension and a device's name that it did
// not plan (Windows looks at the device for such a name, and a device is
// no regular file) fail, each in its place by name among the directory's
// files, rather than being passed over without a word.
void addDeviceNamedEntries(const fs::path& directory, std::size_t firstOfDirectory, const FileKinds& kinds,
                           RunPlan& plan)
{
    std::set<fs::path> planned;
    for (std::size_t k = firstOfDirectory; k < plan.files.size(); ++k) planned.insert(plan.files[k].input.filename());
    std::error_code error;
    bool added = false;
    for (fs::directory_iterator listing(directory, error); !error && listing != fs::directory_iterator();
         listing.increment(error)) {
        const fs::path name = listing->path().filename();
        if (toLower(utf8Text(name.extension())) != kinds.inputExtension || planned.count(name) != 0) continue;
        if (std::string device = deviceNameOfInput(name); !device.empty()) {
            plan.files.push_back({listing->path(), {}, std::move(device)});
            added = true;
        }
    }
    if (!added) return;
    std::stable_sort(plan.files.begin() + static_cast<std::ptrdiff_t>(firstOfDirectory), plan.files.end(),
                     [](const PlannedFile& a, const PlannedFile& b) { return a.input.filename() < b.input.filename(); });
    if (!plan.emptyDirectories.empty() && plan.emptyDirectories.back() == directory) plan.emptyDirectories.pop_back();
}

// One input of the run: the word as typed and the path it stands for. A
// word with wildcards stands for each file it matches.
struct RunInput {
    std::string word;
    fs::path path;        // empty for the empty word, the current directory
    std::string failure;  // non-empty: the word fails on its own with this reason
};

// The regular files of the folder of `word` whose names its last component
// matches, by name. Entries with a device's name are taken whatever they
// are, so that they are reported rather than passed over.
void addWildcardMatches(const std::string& word, std::vector<RunInput>& inputs)
{
    const fs::path pattern = pathFromUtf8(word);
    const fs::path folder = pattern.parent_path();
    const std::string component = utf8Text(pattern.filename());
    std::error_code error;
    fs::directory_iterator listing(folder.empty() ? fs::path(".") : folder, error);
    std::vector<fs::path> names;
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        const std::string name = utf8Text(listing->path().filename());
        std::error_code typeError;
        if (!matchesWildcard(component, name)) continue;
        if (listing->is_regular_file(typeError) || !reservedDeviceName(name).empty()) {
            names.push_back(listing->path().filename());
        }
    }
    if (error) {
        inputs.push_back({word, pattern, "cannot list the folder " + utf8Text(folder) + ": " + error.message()});
    } else if (names.empty()) {
        inputs.push_back({word, pattern, "no file matches " + component});
    } else {
        std::sort(names.begin(), names.end());
        for (const fs::path& name : names) inputs.push_back({word, folder / name, {}});
    }
}

std::vector<RunInput> runInputsOf(const RunRequest& request)
{
    std::vector<RunInput> inputs;
    if (request.inputs.empty()) inputs.push_back({});
    for (const std::string& word : request.inputs) {
        const fs::path path = pathFromUtf8(word);
        if (request.windowsNameRules && !isVerbatimPath(word) && hasWildcard(utf8Text(path.filename()))) {
            const PathStatus::Kind kind = statusOf(path).kind;
            if (kind == PathStatus::Missing || kind == PathStatus::Unexaminable) {
                addWildcardMatches(word, inputs);
                continue;
            }
        }
        inputs.push_back({word, path, {}});
    }
    return inputs;
}

// Under Windows name rules: every planned file whose input or output has a
// device's name fails, the files of input directories among them. The
// output word NUL stays the device that keeps nothing.
void refuseDeviceNames(RunPlan& plan, const RunRequest& request, const fs::path& output)
{
    const bool toNul = request.output && isNulWord(*request.output);
    for (PlannedFile& file : plan.files) {
        if (!file.failure.empty() || isStandardStream(file.input)) continue;
        file.failure = deviceNameOfInput(file.input);
        if (!file.failure.empty() || isStandardStream(file.output) || (toNul && file.output == output)) continue;
        file.failure = deviceNameOfOutput(file.output);
    }
}

// The output that a directory input needs: absent, or an existing
// directory.
void requireOutputDirectory(const fs::path& output, const PathStatus& status, const std::string& inputs)
{
    if (output.empty() || status.kind == PathStatus::Directory) return;
    const std::string named = "-o " + outputName(output);
    switch (status.kind) {
    case PathStatus::Missing:
        throw CommandLineRefused(named + " does not exist; " + inputs +
                                 " need an existing directory for their outputs (create the folder first)");
    case PathStatus::Unexaminable:
        throw CommandLineRefused(named + " cannot be looked at: " + status.reason);
    default:
        throw CommandLineRefused(named + " is not a directory; " + inputs +
                                 " need an existing directory for their outputs");
    }
}

}  // namespace

RunPlan planRun(const RunRequest& request, const FileKinds& kinds)
{
    const std::vector<RunInput> inputs = runInputsOf(request);
    const bool hasOutput = request.output && !request.output->empty();
    const fs::path output = hasOutput ? pathFromUtf8(*request.output) : fs::path();
    const bool toStandardOutput = hasOutput && isStandardStream(output);
    const PathStatus outputStatus = hasOutput && !toStandardOutput ? statusOf(output) : PathStatus{PathStatus::Missing, {}};

    if (request.listing && (hasOutput || !request.options.writeOutput || request.force)) {
        throw CommandLineRefused("-list writes the listing to standard output and no file; -o, -check and -force do "
                                 "not go with it");
    }
    const bool several = inputs.size() > 1;
    if (several && std::any_of(inputs.begin(), inputs.end(), [](const RunInput& input) { return input.word == "-"; })) {
        throw CommandLineRefused("- (standard input) must be the only input");
    }
    if (toStandardOutput && several) {
        throw CommandLineRefused("-o - (standard output) takes a single input file, not " + std::to_string(inputs.size()));
    }
    if (several) requireOutputDirectory(output, outputStatus, "several inputs");

    RunPlan plan;
    for (const RunInput& runInput : inputs) {
        fs::path input = runInput.path;
        if (!runInput.failure.empty()) {
            plan.files.push_back({input, {}, runInput.failure});
            continue;
        }
        if (runInput.word.empty() && input.empty()) {
            std::error_code error;
            input = fs::current_path(error);
            if (error) {
                plan.files.push_back({".", {}, "cannot read the current folder: " + error.message()});
                continue;
            }
        } else if (request.windowsNameRules && !isStandardStream(input)) {
            // Looking at such a name would open the device.
            if (std::string device = deviceNameOfInput(input); !device.empty()) {
                plan.files.push_back({input, {}, std::move(device)});
                continue;
            }
        }
        const bool fromStandardInput = isStandardStream(input);
        const PathStatus status = fromStandardInput ? PathStatus{PathStatus::OtherFile, {}} : statusOf(input);
        if (status.kind == PathStatus::Unexaminable) {
            plan.files.push_back({input, {}, "cannot read: " + status.reason});
        } else if (status.kind == PathStatus::Directory) {
            if (toStandardOutput) {
                throw CommandLineRefused("-o - (standard output) takes a single input file, not the directory " +
                                         utf8Text(input));
            }
            requireOutputDirectory(output, outputStatus, "the files of the directory " + utf8Text(input));
            const std::size_t firstOfDirectory = plan.files.size();
            planDirectory(input, hasOutput ? output : input, kinds, plan);
            if (request.windowsNameRules) addDeviceNamedEntries(input, firstOfDirectory, kinds, plan);
        } else if (outputStatus.kind == PathStatus::Directory) {
            if (fromStandardInput) {
                throw CommandLineRefused("- (standard input) has no name for a file in the directory " +
                                         utf8Text(output) + "; name the output file (-o FILE, or -o - for standard output)");
            }
            const fs::path name = asWindowsNamesIt(input, request).filename();
            plan.files.push_back({input, output / fs::path(name).replace_extension(kinds.outputExtension), {}});
        } else if (hasOutput) {
            plan.files.push_back({input, output, {}});
        } else {
            plan.files.push_back({input, fromStandardInput ? input : besideInput(input, kinds, request), {}});
        }
    }
    if (request.windowsNameRules) refuseDeviceNames(plan, request, output);

    if (request.listing) {
        for (PlannedFile& file : plan.files) file.output = "-";
    }
    const bool writes = request.options.writeOutput;
    if (kinds.outputIsBinary && writes && request.terminal.standardOutput) {
        for (const PlannedFile& file : plan.files) {
            if (isStandardStream(file.output)) {
                throw CommandLineRefused("will not write a binary scene file to a terminal; use -o FILE");
            }
        }
    }
    return plan;
}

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
        for (std::size_t k = 0; k < shown; ++k) warn(inputName(input), warnings[k]);
        if (warnings.size() > shown && !request.quiet) {
            diagnostics << programName << ": " << inputName(input) << ": "
                        << countOf(warnings.size() - shown, "more warning", "more warnings") << " not shown\n";
        }
    }

    void fail(const fs::path& input, const std::string& location, const std::string& reason)
    {
        ++summary.failed;
        progress.clear();
        diagnostics << programName << ": " << inputName(input) << location << ": " << reason << '\n';
    }

    // Why an existing output is kept, in this program's terms.
    std::string keptReason(const fs::path& output) const
    {
        const std::string what = kinds.outputsAreEdited
                                     ? " exists and differs from this file's document (edited?)"
                                     : " exists, differs from this document's scene file and was changed after the "
                                       "document (a game update?)";
        const bool writes = request.options.writeOutput;
        return outputName(output) + what + (writes ? "; not replaced" : "; it would not be replaced") +
               "; -force replaces it";
    }

    // The reason the output cannot be written before anything is tried:
    // it is the input, another input of the run wrote it, or its folder is
    // missing. Empty when there is none.
    std::string obstacleTo(const fs::path& input, const fs::path& output) const
    {
        const bool writes = request.options.writeOutput;
        if (namesSameFile(input, output)) {
            return "the output " + utf8Text(output) + " is the input file itself; it is left unchanged";
        }
        if (const EarlierOutput* earlier = earlierOutputAt(input, output)) {
            // Under -check nothing is written, but the run it checks would refuse this file.
            return "the output " + utf8Text(output) + (writes ? " was" : " would be") + " written from " +
                   inputName(earlier->input) + " earlier in this run; it " + (writes ? "is" : "would be") +
                   " left unchanged";
        }
        if (!isStandardStream(output)) {
            const fs::path folder = output.parent_path();
            if (!folder.empty() && statusOf(folder).kind == PathStatus::Missing) {
                return "cannot create " + utf8Text(output) + ": the folder " + utf8Text(folder) + " does not exist";
            }
        }
        return {};
    }

    // One file.
    void operator()(const PlannedFile& file)
    {
        if (!file.failure.empty()) return fail(file.input, {}, file.failure);
        if (const std::string obstacle = obstacleTo(file.input, file.output); !obstacle.empty()) {
            return fail(file.input, {}, obstacle);
        }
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
    request.listing = commandLine.hasSwitch("list") || commandLine.hasSwitch("l");
    return request;
}

ConversionSummary runConversions(const RunPlan& plan, const RunRequest& request, const FileKinds& kinds,
                                 const Converter& convert, std::string_view programName, std::ostream& diagnostics)
{
    const bool showsProgress = !request.quiet && plan.files.size() > 1;
    ProgressLine progress(diagnostics, showsProgress ? request.terminal.errorColumns : 0);
    FileRunner run{kinds, convert, request, programName, diagnostics, progress, {}, {}, {}};
    for (const fs::path& directory : plan.emptyDirectories) {
        run.warn(utf8Text(directory), {"", "no file with the extension " + std::string(kinds.inputExtension) +
                                               " in this directory"});
        ++run.summary.directoriesWithoutInput;
    }
    for (std::size_t k = 0; k < plan.files.size(); ++k) {
        const PlannedFile& file = plan.files[k];
        progress.show(k + 1, plan.files.size(), inputName(file.input));
        run(file);
    }
    return run.summary;
}
