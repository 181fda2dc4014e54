#pragma once

#include "text_sink.h"

#include <string_view>

// Writes bytes taken from a scene file into an attribute or element text:
// & < > " as entities, TAB, LF and CR as character references, every other
// byte (bytes of 128 and above included) as it is.
void putEscaped(TextSink& out, std::string_view text);

// An accessor name is element text. When it is made only of blanks, tabs and
// line breaks, an XML reader would drop it as insignificant white space, so
// its blanks are written as "&#32;" as well.
void putEscapedAccessorName(TextSink& out, std::string_view name);
