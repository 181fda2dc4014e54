#pragma once

#include <cstddef>
#include <string_view>

// A Windows console takes text as UTF-16 (WriteConsoleW); the program's
// messages are UTF-8 and reach the console in pieces as the streams are
// flushed. The length of the longest beginning of `text` that does not end
// inside a UTF-8 sequence: the rest waits for the bytes that complete it.
// A sequence that can no longer be completed (a lead byte followed by too
// few continuation bytes and then something else) is not held back; the
// conversion shows it as a replacement character.
std::size_t completeUtf8Length(std::string_view text);
