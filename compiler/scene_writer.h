#pragma once

// What the writer of one scene file keeps while it lays the file out, and
// the small operations every part of the writer shares.

#include "compiler/accessor_name_table.h"
#include "compiler/binary_buffer.h"
#include "compiler/record_places.h"
#include "compiler/scene_model.h"
#include "compiler/text_numbering.h"
#include "scene/records.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct SceneWriter {
    SceneVersion version = SceneVersion::None;
    BinaryBuffer buffer;
    RecordValues<HeaderField> header;  // its counts; of each word filled in at the end, its slot
    AccessorNameTable accessorNames;   // every version but FIFA06: the AccessorNameTable
    TextNumbering layerNames;          // FIFA06: the LayerNameTable
    TextNumbering variableNames;       // FIFA06: the VariableNameTable
    // The AccessorRef of each accessor text met before, by the reader's
    // number of the text; kNoAccessorRefYet for texts not met yet.
    std::vector<std::uint32_t> accessorRefs;

    // Where the fields of each kind of record lie in its layout.
    RecordPlacesOfEachKind recordPlaces;

    // Stands for a text not met yet. A text whose AccessorRef is that too (a
    // FIFA06 "-1") is merely worked out again each time.
    static constexpr std::uint32_t kNoAccessorRefYet = kNoAccessor;
};

// The AccessorRef of an accessor whose text has none yet (out of line: most
// texts were met before).
std::uint32_t firstAccessorRef(SceneWriter& writer, const AccessorText& accessor);

// The AccessorRef of an accessor text: 0xFFFFFFFF for the empty text; in
// FIFA06 the text's number; otherwise the number of the name in the accessor
// name table, a new name taking the next number. A text met before is found
// by the reader's number of it alone.
inline std::uint32_t accessorRef(SceneWriter& writer, const AccessorText& accessor)
{
    if (accessor.empty()) return kNoAccessor;
    const std::uint32_t number = accessor.number();
    if (number < writer.accessorRefs.size()) {
        const std::uint32_t ref = writer.accessorRefs[number];
        if (ref != SceneWriter::kNoAccessorRefYet) return ref;
    }
    return firstAccessorRef(writer, accessor);
}

// Fills the slot at `slot` with the write position.
inline void patchHere(BinaryBuffer& buffer, std::uint32_t slot)
{
    buffer.patchU32(slot, buffer.offset());
}

// Points the slot at `slot` to the write position, then writes `text` with
// its zero byte and pads to a multiple of 4.
inline void placePaddedString(BinaryBuffer& buffer, std::uint32_t slot, std::string_view text)
{
    patchHere(buffer, slot);
    buffer.writePaddedString(text);
}

// The number of records in a list, as the file stores it. (A list too long
// for 32 bits cannot fit in the file either; the buffer refuses it.)
template <typename List>
std::uint32_t countOf(const List& list)
{
    return static_cast<std::uint32_t>(list.size());
}
