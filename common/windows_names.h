#pragma once

#include <string>
#include <string_view>

// How Windows reads the name of a file, for the words of a command line in
// the Windows build. Texts are UTF-8; both "\" and "/" separate the
// components of a path.

// True in the Windows build: its runs read input and output words by these
// rules (and expand wildcards, wildcard.h). Elsewhere a name is its bytes.
#ifdef _WIN32
inline constexpr bool kWindowsNameRules = true;
#else
inline constexpr bool kWindowsNameRules = false;
#endif

// True for a path that begins with "\\?\": Windows takes it as it is, with
// no device names and no trailing dots or blanks dropped.
bool isVerbatimPath(std::string_view path);

// The reserved device name that the last component of `path` is, as typed
// ("aux" for "C:\Mods\aux.cs"), or the empty text: the component before
// its first dot, without trailing blanks, is CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM1 to COM9, LPT1 to LPT9 or COM or LPT with a superscript
// digit one, two or three, in any letter case, whatever extension follows.
// Windows opens that device for such a name, in any folder. A verbatim path
// names no device.
std::string reservedDeviceName(std::string_view path);

// True for the word "NUL" in any letter case, on its own: as an output it
// means "write nothing".
bool isNulWord(std::string_view word);

// `name` (one component) without its trailing dots and blanks, which
// Windows drops when it opens or creates a file ("stadium.cs." is
// "stadium.cs"). A name made of nothing else stays as it is.
std::string_view withoutTrailingDotsAndBlanks(std::string_view name);
