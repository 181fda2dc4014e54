#pragma once

#include <string_view>

// The wildcards of an input word in the Windows build, whose shells hand
// them on unexpanded: "*" stands for any run of characters (none too) and
// "?" for exactly one. Every other character stands for itself ("[" and
// ";" too), letters in either case. Texts are UTF-8; a character is a code
// point, and a byte that is not part of a UTF-8 sequence counts as one.

// True when `name` (one component of a path) holds "*" or "?".
bool hasWildcard(std::string_view name);

// True when the file name `name` matches `pattern` as a whole. Letter case
// is ignored for the letters of ASCII and of Latin-1 (A to Z, À to Þ), as
// Windows ignores it for names; beyond those a letter matches itself only.
// This is the long name alone: "*.xml" never takes "stadium.xml~", whatever
// its short name.
bool matchesWildcard(std::string_view pattern, std::string_view name);
