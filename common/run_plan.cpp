#include "common/run_plan.h"

#include "common/ascii.h"
#include "common/platform_files.h"
#include "common/platform_text.h"
#include "common/standard_streams.h"
#include "common/wildcard.h"
#include "common/windows_names.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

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

// How the files of a directory input are planned.
struct DirectoryRules {
    const FileKinds& kinds;
    bool windowsNameRules;  // entries with a device's name are taken, to be refused
    bool recursive;         // subfolders too, mirrored under the output directory
    bool intoOutput;        // the outputs go under -o, whose subfolders are made as needed
};

// Every regular file of `directory` with the input extension (any letter
// case), by name, each into `outputDirectory` under its stem; with -r, the
// subfolders in their places among them, each into the same relative
// folder. A link to a folder is not followed: it is told. A listing that
// fails, and an entry of the extension that cannot be looked at, fail on
// their own. True when any file was taken.
bool planDirectory(const fs::path& directory, const fs::path& outputDirectory, const DirectoryRules& rules,
                   bool nested, RunPlan& plan)
{
    std::vector<FolderEntry> entries;
    if (!listFolder(directory, entries)) {
        plan.files.push_back({directory, {}, "cannot list the folder: " + lastSystemError()});
        return true;
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    bool anyTaken = false;
    for (const FolderEntry& entry : entries) {
        const fs::path entryPath = directory / entry.name;
        if (rules.recursive && entry.status.kind == PathStatus::Directory) {
            if (entry.isLink) {
                plan.warnings.push_back({entryPath, "a link to a folder; not followed"});
            } else {
                anyTaken |= planDirectory(entryPath, outputDirectory / entry.name, rules, true, plan);
            }
            continue;
        }
        if (toLower(utf8Text(entry.name.extension())) != rules.kinds.inputExtension) continue;
        const fs::path output = outputDirectory / entry.name.stem().concat(rules.kinds.outputExtension);
        const bool makesFolder = nested && rules.intoOutput;
        if (rules.windowsNameRules && !reservedDeviceName(utf8Text(entry.name)).empty()) {
            plan.files.push_back({entryPath, output, deviceNameOfInput(entry.name)});
            anyTaken = true;
        } else if (entry.status.kind == PathStatus::Unexaminable) {
            plan.files.push_back({entryPath, output, "cannot read: " + entry.status.reason});
            anyTaken = true;
        } else if (entry.status.kind == PathStatus::RegularFile) {
            plan.files.push_back({entryPath, output, {}, makesFolder});
            anyTaken = true;
        }
        // Anything else (a link that names nothing, a folder, a device) is no input.
    }
    return anyTaken;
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
    std::vector<FolderEntry> entries;
    if (!listFolder(folder.empty() ? fs::path(".") : folder, entries)) {
        inputs.push_back({word, pattern, "cannot list the folder " + utf8Text(folder) + ": " + lastSystemError()});
        return;
    }
    std::vector<fs::path> names;
    for (const FolderEntry& entry : entries) {
        const std::string name = utf8Text(entry.name);
        if (!matchesWildcard(component, name)) continue;
        if (entry.status.kind == PathStatus::RegularFile || !reservedDeviceName(name).empty()) names.push_back(entry.name);
    }
    if (names.empty()) {
        inputs.push_back({word, pattern, "no file matches " + component});
        return;
    }
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) inputs.push_back({word, folder / name, {}});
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
    const std::string named = "-o " + nameOfOutput(output);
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

// With -r, an -o inside the input's tree would be read as a part of it, or
// fill it with outputs: refused. The input folder itself is no such case:
// the outputs then go beside their inputs, as without -o.
void refuseOutputInsideTree(const fs::path& output, const fs::path& input)
{
    std::error_code outputError, inputError;
    const fs::path outputFolder = fs::weakly_canonical(fs::absolute(output), outputError);
    const fs::path inputFolder = fs::weakly_canonical(fs::absolute(input), inputError);
    if (outputError || inputError || outputFolder == inputFolder) return;
    const auto [inputEnd, outputAt] =
        std::mismatch(inputFolder.begin(), inputFolder.end(), outputFolder.begin(), outputFolder.end());
    if (inputEnd == inputFolder.end() || (std::next(inputEnd) == inputFolder.end() && inputEnd->empty())) {
        throw CommandLineRefused("-o " + utf8Text(output) + " lies inside the folder " + utf8Text(input) +
                                 ", which -r converts; choose an output folder outside it");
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
            if (request.recursive && hasOutput) refuseOutputInsideTree(output, input);
            const DirectoryRules rules{kinds, request.windowsNameRules, request.recursive, hasOutput};
            if (!planDirectory(input, hasOutput ? output : input, rules, false, plan)) {
                plan.warnings.push_back({input, "no file with the extension " + std::string(kinds.inputExtension) +
                                                    (request.recursive ? " in this directory or below it"
                                                                       : " in this directory")});
                ++plan.directoriesWithoutInput;
            }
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

