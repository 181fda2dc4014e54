#pragma once

#include "common/console_window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The program's arguments as UTF-8 text, for main to pass on. On Windows
// they are taken from the wide command line: the argv the C runtime hands
// main is in the ANSI code page, which turns most names into question
// marks. Elsewhere argv is used as it is.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);

    int count() const { return static_cast<int>(texts_.size()); }
    const char* const* values() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;  // into texts_, then a null pointer
};

// While it lives, standard output and standard error show the program's
// UTF-8 messages as they are in a Windows console: where one of them is a
// console, its text is written there as UTF-16 (WriteConsoleW), and the
// console's code page is left as it is. To a pipe or a file the text goes
// as UTF-8 bytes. Does nothing elsewhere, where terminals take UTF-8.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    struct Installed;
    std::unique_ptr<Installed> installed_;  // the stream buffers in place, and those they replaced
};

// What the program's console is, as the choice to wait before it closes
// needs it (console_window.h). No console at all outside Windows.
ConsoleFacts examineConsole();

// Waits until a key is pressed in the program's console; keys pressed
// before the call do not count. Returns at once where there is no console
// to read.
void waitForKeyPress();

// What the program's standard streams are connected to.
struct StandardStreams {
    bool inputHoldsData = false;    // standard input is a pipe or a file (not a terminal, not a device)
    bool outputIsTerminal = false;  // standard output is a terminal or console
    unsigned errorColumns = 0;      // standard error is a terminal this wide; 0: it is not one
};
StandardStreams examineStandardStreams();

// A write to a closed pipe fails with its reason instead of ending the
// process (POSIX: SIGPIPE is ignored). Nothing to do on Windows.
void keepRunningOnBrokenPipes();

// Writes `bytes` (UTF-8 text or a binary file) to standard output whole.
// A Windows console is written as UTF-16 text, as the messages are; a pipe,
// a file or a POSIX terminal takes the bytes as they are. False on failure,
// with the reason in lastSystemError() (platform_files.h).
bool writeStandardOutput(std::string_view bytes);
