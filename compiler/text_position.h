#pragma once

// Where in a document's text an XML load error lies, for messages.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TextPosition {
    std::size_t line = 1;    // from 1
    std::size_t column = 1;  // from 1, in characters; a byte-order mark takes none
};

// The position of the character at `offset` of the UTF-8 form of
// `original`, as pugixml counts its load offsets: a document in another
// encoding (UTF-16, UTF-32, Latin-1) is converted to UTF-8 before parsing.
TextPosition textPosition(std::string_view original, pugi::xml_encoding encoding, std::size_t offset);

// What the text holds at one offset of its UTF-8 form: the position, the
// first character from there on that is not a blank or a tab, the last such
// character before the next "<" from there on (0 when there is none), and
// the position of the first character from there on that is not a blank, a
// tab, a CR or an LF (the end of the text when there is none).
struct TextPlace {
    TextPosition position;
    std::uint32_t character = 0;
    std::uint32_t lastBeforeMarkup = 0;
    TextPosition firstCharacter;
};

// The places of `offsets` (ascending), found in one walk over `original`.
std::vector<TextPlace> textPlaces(std::string_view original, pugi::xml_encoding encoding,
                                  std::span<const std::size_t> offsets);

// ":<line>:<column>", as a ConversionFailure location.
std::string locationText(TextPosition position);
