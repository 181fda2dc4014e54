#pragma once

#include "common/command_line.h"
#include "common/run_conversions.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A value option that prints a text on standard output and converts
// nothing (Kelpdump's -schema): `print` makes the text from the option's
// value, or raises CommandLineRefused for a value it does not take.
struct PrintingOption {
    std::string_view name;  // the short name of one of the program's value options; empty: none
    std::string_view what;  // what the text is, for a failure to print it ("schema")
    std::function<std::string(std::string_view value)> print;
};

// What distinguishes the two programs in their shared frame.
struct ProgramInfo {
    std::string_view name;             // "Kelpdump" or "Kelppack"; prefixes every message
    std::string_view usage;            // printed for -h, -help and --help
    FileKinds files;                   // what it converts into what
    std::initializer_list<OptionSpelling> valueOptions;  // "i", "o" and the program's own
    std::initializer_list<OptionSpelling> switches;      // "check", "force", "q" and the program's own
    PrintingOption printing{};
};

// What a program makes of its run-wide options before the first file: its
// converter, and the warnings about the options themselves, printed once
// as "<program>: warning: <message>" (none under -q): those known at the
// start, and those that only the end of the run can tell (an option that
// had no effect on any file).
struct ConverterSetup {
    Converter convert;
    std::vector<std::string> warnings;
    std::function<std::vector<std::string>()> closingWarnings;  // may be empty
};

// The console window a run may end in (console_window.h): one that Windows
// made for the program alone, which closes as the program ends.
struct ConsoleWindow {
    bool waitsBeforeClosing = false;
    std::function<void()> waitForKey;  // returns once a key is pressed
};

// The whole run of a program: answers -h/-help/--help and
// --version/-version/-V on standard output (in the Windows build /? too),
// otherwise builds the
// CommandLine, refuses an argument that is an unknown option, a value
// option without its value, a switch with one and a value option other
// than "i" given twice with different values, prints the text of the
// program's printing option when it is given (and refuses any other word
// beside it), and otherwise lets `makeConverter` read
// its run-wide options, and converts every input (each value of "i" and
// each operand, in order). With several files on a terminal, the run ends
// with a summary line. In the Windows build, an operand before "--" that
// is "/" and the name of an option (such as "/o") and names no existing
// file or folder is refused too (slash_option.h).
//
// In a console window that waits before closing, the run ends with its
// summary line (for a single file too) and "Press any key to close this
// window.", and waits for the key, whatever the outcome; a run without
// arguments that finds nothing to convert (a double-click in a folder
// without inputs) shows the usage text instead of converting. Without that
// argument, the program's own console decides (platform_console.h).
//
// Exit status: 0 when no file failed (and, under -check, none had a
// warning), 1 when any file failed (under -check: or had a warning), 2 when
// the run could not start (a refused command line) or an error ended it (a
// file-system error, memory exhaustion); its message goes to standard
// error.
int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<ConverterSetup(const CommandLine&)>& makeConverter, const ConsoleWindow& window);
int runProgram(int argc, const char* const* argv, const ProgramInfo& program,
               const std::function<ConverterSetup(const CommandLine&)>& makeConverter);
