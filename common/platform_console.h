#pragma once

#include <string>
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

// While it lives, a Windows console shows the program's UTF-8 messages as
// UTF-8; the console's code page is restored afterwards. Does nothing
// elsewhere, where terminals take UTF-8 anyway.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    [[maybe_unused]] unsigned previousCodePage_ = 0;  // 0: nothing to restore (Windows only)
};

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
