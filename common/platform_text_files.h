#pragma once

// How lines end in the text files the programs write: CR LF on Windows,
// LF elsewhere.
#ifdef _WIN32
inline constexpr bool kTextFilesEndLinesWithCrLf = true;
#else
inline constexpr bool kTextFilesEndLinesWithCrLf = false;
#endif
