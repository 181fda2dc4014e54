#pragma once

#include "decompiler/text_sink.h"

#include <string_view>

// True when `text` goes out as it is: printable ASCII (bytes 0x20 to 0x7F)
// without & < > ".
bool isPlainText(std::string_view text);

namespace xml_escaping {

// The texts that are not plain, byte by byte (the functions below).
void putTextNotPlain(TextSink& out, std::string_view text);
void putAccessorNameNotPlain(TextSink& out, std::string_view name);

}  // namespace xml_escaping

// Writes bytes taken from a scene file into an attribute or element text:
// & < > " as entities, TAB, LF and CR as character references, every other
// byte (bytes of 128 and above included) as it is. A text that is not
// isXmlText is counted in `out`: the document keeps its bytes, which
// Kelppack reads back as they are but other XML readers may refuse.
inline void putEscaped(TextSink& out, std::string_view text)
{
    if (isPlainText(text)) {
        out.put(text);
    } else {
        xml_escaping::putTextNotPlain(out, text);
    }
}

// An accessor name is element text. When it is made only of blanks, tabs and
// line breaks, an XML reader would drop it as insignificant white space, so
// its blanks are written as "&#32;" as well. (A plain name that does not
// begin with a blank is not such a name.)
inline void putEscapedAccessorName(TextSink& out, std::string_view name)
{
    if (isPlainText(name) && (name.empty() || name[0] != ' ')) {
        out.put(name);
    } else {
        xml_escaping::putAccessorNameNotPlain(out, name);
    }
}

// True when `text` is UTF-8 made of characters that XML 1.0 allows: none of
// the control characters U+0001 to U+001F but TAB, LF and CR, no surrogate
// halves, not U+FFFE nor U+FFFF, nothing past U+10FFFF, and no overlong
// forms.
bool isXmlText(std::string_view text);
