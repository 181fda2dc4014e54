#pragma once

// Where in a document's original text a place of its parsed text lies, for
// messages: told from the landmarks kept before the parse.

#include "compiler/text_landmarks.h"

#include <cstddef>
#include <string>
#include <string_view>

struct TextPosition {
    std::size_t line = 1;    // from 1
    std::size_t column = 1;  // from 1, in characters; a byte-order mark takes none
};

// The position of the byte at `offset` of the parsed text (an offset the
// parse leaves where it was: the start of a name, of a value, of a text, or
// where a load error lies).
TextPosition positionAt(const TextLandmarks& landmarks, std::size_t offset);

// Places within one parsed text `parsed` (a value as the parse left it,
// its CR LF turned into LF and its references decoded) that starts at
// `offset`, told beside the landmarks of the original text:
// the offset of its first character that is not a blank, a tab, a CR or an
// LF in the original text (a reference counts as a character, whatever it
// stands for), or of its end when there is none;
std::size_t firstCharacterOffset(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed);
// whether its first character that is not a blank or a tab is a line break
// typed as such (not a character reference);
bool beginsWithTypedLineBreak(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed);
// whether its last such character is one.
bool endsWithTypedLineBreak(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed);

// ":<line>:<column>", as a ConversionFailure location.
std::string locationText(TextPosition position);
