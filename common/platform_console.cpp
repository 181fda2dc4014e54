#include "common/platform_console.h"

#ifdef _WIN32
#include "common/platform_text.h"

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
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

Utf8Console::Utf8Console()
{
    const UINT previous = ::GetConsoleOutputCP();
    if (previous != 0 && previous != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) previousCodePage_ = previous;
}

Utf8Console::~Utf8Console()
{
    if (previousCodePage_ != 0) ::SetConsoleOutputCP(previousCodePage_);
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
        const int columns = screen.srWindow.Right - screen.srWindow.Left + 1;
        streams.errorColumns = columns > 0 ? static_cast<unsigned>(columns) : 80;
    }
    return streams;
}

void keepRunningOnBrokenPipes() {}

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
        const bool known = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
        streams.errorColumns = known ? size.ws_col : 80;
    }
    return streams;
}

void keepRunningOnBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc)
{
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif
