#include "xml_escape.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 256> escapeTable(bool blanks)
{
    std::array<std::string_view, 256> table{};
    table['&'] = "&amp;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    table['"'] = "&quot;";
    table['\t'] = "&#9;";
    table['\n'] = "&#10;";
    table['\r'] = "&#13;";
    if (blanks) table[' '] = "&#32;";
    return table;
}

constexpr std::array<std::string_view, 256> kEscapes = escapeTable(false);
constexpr std::array<std::string_view, 256> kEscapesWithBlanks = escapeTable(true);

void putWithEscapes(TextSink& out, std::string_view text, const std::array<std::string_view, 256>& escapes)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view escape = escapes[static_cast<unsigned char>(text[i])];
        if (escape.empty()) continue;
        out.put(text.substr(runStart, i - runStart));
        out.put(escape);
        runStart = i + 1;
    }
    out.put(text.substr(runStart));
}

bool isOnlyWhiteSpace(std::string_view text)
{
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

}  // namespace

void putEscaped(TextSink& out, std::string_view text)
{
    putWithEscapes(out, text, kEscapes);
}

void putEscapedAccessorName(TextSink& out, std::string_view name)
{
    putWithEscapes(out, name, isOnlyWhiteSpace(name) ? kEscapesWithBlanks : kEscapes);
}
