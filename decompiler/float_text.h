#pragma once

#include "decompiler/text_sink.h"

#include <cstddef>
#include <string_view>

// The text of a float in a document: what printf's %g prints for it when
// that text reads back to the same float, otherwise the first of %.7g, %.8g
// and %.9g that does. A text reads back when strtof and strtod narrowed to
// float both give the float's exact bits. NaN prints as %g prints it.
struct FloatText {
    char chars[32];
    std::size_t size = 0;
    std::string_view view() const { return {chars, size}; }
};

FloatText formatFloat(float value);

inline void putFloat(TextSink& out, float value)
{
    out.put(formatFloat(value).view());
}
