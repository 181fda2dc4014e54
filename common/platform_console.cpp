#include "common/platform_console.h"

#ifdef _WIN32
#include "common/platform_text.h"

#include <windows.h>
#include <shellapi.h>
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

#else

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc)
{
    for (const std::string& text : texts_) pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif
