#pragma once

// Where in a document's text an XML load error lies, for messages.

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

struct TextPosition {
    std::size_t line = 1;    // from 1
    std::size_t column = 1;  // from 1, in characters; a byte-order mark takes none
};

// The position of the character at `offset` of the UTF-8 form of
// `original`, as pugixml counts its load offsets: a document in another
// encoding (UTF-16, UTF-32, Latin-1) is converted to UTF-8 before parsing.
TextPosition textPosition(std::string_view original, pugi::xml_encoding encoding, std::size_t offset);

// ":<line>:<column>", as a ConversionFailure location.
std::string locationText(TextPosition position);
