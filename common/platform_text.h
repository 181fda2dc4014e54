#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Texts that name files are UTF-8 throughout both programs: the values of
// the command line and the paths in messages. On Windows a path is held in
// UTF-16 and converted from and to UTF-8 here, never through the ANSI code
// page, which cannot hold most names. On POSIX systems a path is its bytes,
// taken as they are, whether or not they are valid UTF-8.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Text(const std::filesystem::path& path);
