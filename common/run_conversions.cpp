#include "run_conversions.h"

#include "ascii.h"
#include "conversion_failure.h"
#include "platform_text.h"

#include <ostream>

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

struct FileRunner {
    const Converter& convert;
    std::string_view programName;
    std::ostream& diagnostics;
    ConversionSummary summary;

    void operator()(const fs::path& input, const fs::path& output)
    {
        try {
            if (namesSameFile(input, output)) {
                throw ConversionFailure("the output " + utf8Text(output) + " is the input file itself; it is left unchanged");
            }
            convert(input, output);
            ++summary.converted;
        } catch (const ConversionFailure& failure) {
            ++summary.failed;
            diagnostics << programName << ": " << utf8Text(input) << failure.location << ": " << failure.what() << '\n';
        }
    }
};

}  // namespace

ConversionSummary runConversions(const CommandLine& commandLine, std::string_view inputExtension,
                                 std::string_view outputExtension, const Converter& convert,
                                 std::string_view programName, std::ostream& diagnostics)
{
    fs::path input = commandLine.has("i") ? pathFromUtf8(commandLine.get("i", "")) : fs::path();
    fs::path output = commandLine.has("o") ? pathFromUtf8(commandLine.get("o", "")) : fs::path();
    if (input.empty()) input = fs::current_path();

    const bool inputIsDirectory = isDirectory(input);
    if (inputIsDirectory != isDirectory(output)) output.clear();
    if (output.empty()) {
        output = input;
        if (!inputIsDirectory) output.replace_extension(outputExtension);
    }

    FileRunner run{convert, programName, diagnostics, {}};
    if (!inputIsDirectory) {
        run(input, output);
        return run.summary;
    }

    for (const fs::directory_entry& entry : fs::directory_iterator(input)) {
        if (!fs::is_regular_file(entry.status())) continue;
        const fs::path& entryPath = entry.path();
        if (toLower(utf8Text(entryPath.extension())) != inputExtension) continue;
        run(entryPath, output / entryPath.stem().concat(outputExtension));
    }
    return run.summary;
}
