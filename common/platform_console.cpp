/*
 * Connects the program to its terminal: arguments in, text out, and facts about the standard
 * streams. On Windows, Utf8Console swaps the buffer of std::cout or std::cerr, where that stream
 * is a console, for one that gathers UTF-8 and writes UTF-16, and writeStandardOutput goes through
 * std::cout in that case. Elsewhere the console parts are empty or default, and output bytes go
 * straight to the standard output file.
 */
#include "common/platform_console.h"

#include "common/platform_files.h"

#ifdef _WIN32
#include "common/console_text.h"
#include "common/platform_text.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include <windows.h>
#include <shellapi.h>
#else
#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

Utf8Arguments::Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        texts_.assign(argv, argv + argc);
    } else {
        for (int k = 0; k < count; ++k) texts_.push_back(utf8Text(std::filesystem::path(wide[k])));
        ::LocalFree(wide);
    }
    // The pointers are taken once texts_ has its final size, because growing the vector moves the
    // strings and could leave earlier pointers dangling.
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

namespace {

// The text of a standard stream that is a console, held as UTF-8 until the
// stream is flushed (standard error after every output operation) and then
// written as UTF-16. A character cut between two flushes waits for its
// remaining bytes. (A stream buffer is the one way to redirect the standard
// streams, hence the derived class.)
class ConsoleStreamBuffer : public std::streambuf {
public:
    explicit ConsoleStreamBuffer(HANDLE console) : console_(console) {}

protected:
    // No put area is set, so single characters arrive here one by one; an eof argument carries no
    // character and just writes out what is held.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
        pending_.push_back(traits_type::to_char_type(c));
        return pending_.size() < kHeldBytes || writePending() ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        return pending_.size() < kHeldBytes || writePending() ? count : 0;
    }

    int sync() override { return writePending() ? 0 : -1; }

private:
    static constexpr std::size_t kHeldBytes = 8192;
    static constexpr DWORD kPieceUnits = 8192;

    bool writePending()
    {
        // Only whole characters are converted; the bytes after complete stay at the front of
        // pending_ for the next call.
        const std::size_t complete = completeUtf8Length(pending_);
        // The same conversion as that of names: never through a code page.
        const std::wstring wide = pathFromUtf8(std::string_view(pending_).substr(0, complete)).native();
        pending_.erase(0, complete);
        for (std::size_t at = 0; at < wide.size();) {
            // With more than 8192 units left, a piece that would end on the first half of a pair
            // shrinks to 8191, and the pair opens the next piece.
            DWORD piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, kPieceUnits));
            // A surrogate pair stays in one piece.
            if (piece > 1 && at + piece < wide.size() && IS_HIGH_SURROGATE(wide[at + piece - 1])) --piece;
            DWORD written = 0;
            if (!::WriteConsoleW(console_, wide.data() + at, piece, &written, nullptr) || written == 0) return false;
            at += written;
        }
        return true;
    }

    HANDLE console_;
    std::string pending_;
};

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

struct Utf8Console::Installed {
    ConsoleStreamBuffer output{::GetStdHandle(STD_OUTPUT_HANDLE)};
    ConsoleStreamBuffer error{::GetStdHandle(STD_ERROR_HANDLE)};
    std::streambuf* previousOutput = nullptr;  // the buffers put back at the end; null: not replaced
    std::streambuf* previousError = nullptr;
};

// With neither stream on a console nothing is installed, and the destructor then has nothing to
// undo.
Utf8Console::Utf8Console()
{
    const bool outputIsConsole = isConsole(::GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errorIsConsole = isConsole(::GetStdHandle(STD_ERROR_HANDLE));
    if (!outputIsConsole && !errorIsConsole) return;
    installed_ = std::make_unique<Installed>();
    if (outputIsConsole) installed_->previousOutput = std::cout.rdbuf(&installed_->output);
    if (errorIsConsole) installed_->previousError = std::cerr.rdbuf(&installed_->error);
}

Utf8Console::~Utf8Console()
{
    if (installed_ == nullptr) return;
    // Flushing comes first, while the console buffers are still attached; the old ones go back
    // before installed_ is destroyed, since the streams must not point at dead buffers.
    std::cout.flush();
    std::cerr.flush();
    if (installed_->previousOutput) std::cout.rdbuf(installed_->previousOutput);
    if (installed_->previousError) std::cerr.rdbuf(installed_->previousError);
}

ConsoleFacts examineConsole()
{
    ConsoleFacts console;
    DWORD processes[2];
    // The call returns the number of attached processes even when the array is too small, so room
    // for two is enough; the ids themselves go unused.
    console.attachedProcesses = ::GetConsoleProcessList(processes, 2);
    console.errorIsConsole = isConsole(::GetStdHandle(STD_ERROR_HANDLE));
    if (const char* value = std::getenv("KELP_NO_PAUSE")) console.noPause = value;
    return console;
}

void waitForKeyPress()
{
    // CONIN$ names the console's input itself, so this works when standard input is redirected.
    const HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return;
    ::FlushConsoleInputBuffer(input);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (::ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        // Key releases are passed over, as are mouse, focus and resize events; a failed read ends
        // the wait too.
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    ::CloseHandle(input);
}

StandardStreams examineStandardStreams()
{
    StandardStreams streams;
    const DWORD inputType = ::GetFileType(::GetStdHandle(STD_INPUT_HANDLE));
    streams.inputHoldsData = inputType == FILE_TYPE_PIPE || inputType == FILE_TYPE_DISK;
    DWORD mode = 0;
    streams.outputIsTerminal = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &screen)) {
        // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
        const int columns = screen.srWindow.Right - screen.srWindow.Left + 1;
        streams.errorColumns = columns > 0 ? static_cast<unsigned>(columns) : 80;
    }
    return streams;
}

void keepRunningOnBrokenPipes() {}

bool writeStandardOutput(std::string_view bytes)
{
    if (!isConsole(::GetStdHandle(STD_OUTPUT_HANDLE))) {
        return writeAll(standardOutputFile(), bytes.data(), bytes.size());
    }
    // Through the console's stream buffer, which writes UTF-16.
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush pushes held text out, so that the stream state tested next covers this write.
    std::cout.flush();
    return static_cast<bool>(std::cout);
}

#else

StandardStreams examineStandardStreams()
{
    StandardStreams streams;
    struct stat input {};
    streams.inputHoldsData =
        ::fstat(STDIN_FILENO, &input) == 0 && (S_ISFIFO(input.st_mode) || S_ISREG(input.st_mode) || S_ISSOCK(input.st_mode));
    streams.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    if (::isatty(STDERR_FILENO) == 1) {
        struct winsize size {};
        // A terminal can report a width of 0 when its size is unknown; 80 is used then, as 0 would
        // mean no terminal.
        const bool known = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
        streams.errorColumns = known ? size.ws_col : 80;
    }
    return streams;
}

bool writeStandardOutput(std::string_view bytes)
{
    return writeAll(standardOutputFile(), bytes.data(), bytes.size());
}

void keepRunningOnBrokenPipes()
{
    // With the signal ignored, a write to a closed pipe fails with EPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc)
{
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

// unique_ptr needs the complete type where the destructor is defined, so even an empty Installed
// is spelled out before it.
struct Utf8Console::Installed {};
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

ConsoleFacts examineConsole()
{
    return {};
}

void waitForKeyPress() {}

#endif
