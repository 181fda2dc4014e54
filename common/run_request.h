#pragma once

#include "common/command_line.h"
#include "common/conversion_options.h"
#include "common/windows_names.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    bool recursive = false;             // the switch "r": a directory input's subfolders too, at any depth
    RunTerminal terminal;
    // The words name files as Windows reads names (windows_names.h; the
    // Windows build's default): wildcards in an input's last component are
    // expanded, reserved device names are refused, and a trailing dot or
    // blank of an input's name is not carried into its output's name.
    bool windowsNameRules = kWindowsNameRules;
};

// Reads the options "i", "o", "check", "strict", "force", "q", "list", "l"
// and "r" and takes the operands as inputs.
RunRequest runRequestFrom(const CommandLine& commandLine);

// Whether the command line asks for a listing instead of conversions (the
// switch "list" or "l").
bool asksForListing(const CommandLine& commandLine);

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
    // Told when an input that has the output extension would be its own
    // output: which program takes such a file ("a .cs file is a binary
    // scene file, which Kelpdump decompiles").
    std::string_view outputKindsProgram = {};
};

// File systems that keep times to 2 seconds (FAT) make a scene file written
// just after its document look that much newer.
inline constexpr int kNewerMarginSeconds = 2;

