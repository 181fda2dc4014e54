#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Ends a test that exercises what Windows does not have (FIFOs, file modes,
// signals, dropping privileges, mounting a file system) as skipped, naming
// what is missing. The test's POSIX body stands under #ifndef _WIN32 after
// it.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(what) GTEST_SKIP() << "Windows has no " << (what)
#else
#define SKIP_ON_WINDOWS(what) static_cast<void>(0)
#endif

// `text` with a CR before every LF.
inline std::string withCrLf(std::string_view text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

// `text` as a text file holds it on this platform: with CR LF line ends on
// Windows, unchanged elsewhere.
inline std::string asTextFile(std::string_view text)
{
#ifdef _WIN32
    return withCrLf(text);
#else
    return std::string(text);
#endif
}
