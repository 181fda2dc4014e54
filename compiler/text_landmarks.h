#pragma once

// What the reader keeps of a document's text before the parse changes it
// in place, to place its findings afterwards: the parse turns each CR LF of
// a text into one LF and each character reference into what it stands for,
// and ends names and values with zero bytes. Offsets are those of the UTF-8
// form that is parsed (a document in another encoding is converted to UTF-8
// first, and its own text stays as it was). A document of 4 GiB or more
// keeps its landmarks only below 4 GiB.

#include "compiler/unset_when_grown.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

struct TextLandmarks {
    // A character reference that the parse decodes: where its "&" stands,
    // its length, and the length of what it becomes.
    struct Reference {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t decodedLength = 0;
    };

    // Of every line but the first, ascending. The walk of a text makes room
    // for them ahead and writes them into it, so that room is left unset.
    std::vector<std::uint32_t, UnsetWhenGrown<std::uint32_t>> lineStarts;
    // The bytes that take no column, ascending: the continuation bytes of
    // UTF-8 characters, a byte-order mark, the LF of a CR LF.
    std::vector<std::uint32_t> uncounted;
    // Where a character of the original text that the conversion drops (a
    // UTF-16 surrogate not part of a pair) stood: before the byte there, it
    // takes a column but no byte. Ascending.
    std::vector<std::uint32_t> dropped;
    std::vector<Reference> references;  // ascending
    // Whether the text holds an "&", a CR: without them the parse has no
    // reference to decode and no line end to normalise. Of a text walked
    // as UTF-8, the bytes 0x26 and 0x0D, whatever the text's encoding.
    bool holdsAmpersand = false;
    bool holdsCarriageReturn = false;
};

// How a UTF-8 text is walked: a block of bytes at a time, in the widest
// vectors the processor has, or in vectors of 16 bytes where it has wider
// ones (so that the tests walk both ways). The landmarks are the same.
enum class LandmarkBlocks { Widest, SixteenBytes };

// The landmarks of `text`, a document in `encoding`: for UTF-8, walked
// before the parse changes it; for any other encoding the text is not
// changed, so they can be taken at any time.
TextLandmarks landmarksOf(std::string_view text, pugi::xml_encoding encoding,
                          LandmarkBlocks blocks = LandmarkBlocks::Widest);
