#pragma once

#include "decompiler/text_sink.h"

#include <string_view>

// Writes bytes taken from a scene file into an attribute or element text:
// & < > " as entities, TAB, LF and CR as character references, every other
// byte (bytes of 128 and above included) as it is. A text that is not
// isXmlText is counted in `out`: the document keeps its bytes, which
// Kelppack reads back as they are but other XML readers may refuse.
void putEscaped(TextSink& out, std::string_view text);

// An accessor name is element text. When it is made only of blanks, tabs and
// line breaks, an XML reader would drop it as insignificant white space, so
// its blanks are written as "&#32;" as well.
void putEscapedAccessorName(TextSink& out, std::string_view name);

// True when `text` is UTF-8 made of characters that XML 1.0 allows: none of
// the control characters U+0001 to U+001F but TAB, LF and CR, no surrogate
// halves, not U+FFFE nor U+FFFF, nothing past U+10FFFF, and no overlong
// forms.
bool isXmlText(std::string_view text);
