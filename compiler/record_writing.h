#pragma once

// The generic record writer: a record's words in the order of its layout,
// each as the kind of its field in the record's description says.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"
#include "scene/record_description.h"
#include "scene/target_tag.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// In FIFA06 a layer or variable name is a number in its shared table; in
// the other versions it is a string of its own, placed once the records
// are written: its word is then a slot.
inline std::uint32_t nameRefWord(SceneWriter& writer, TextNumbering& sharedNames, std::string_view name,
                                 std::uint32_t& slot, std::uint32_t offset)
{
    if (hasNameTables(writer.version)) return sharedNames.numberOf(name);
    slot = offset;
    return 0;
}

// The word of the field of row `K` of a description, from the record's
// value of that field (a reserved word has none), as the row's kind says.
// `offset` is where the word goes in the file: a field whose target is
// placed later keeps it as its slot, and its word is 0 until the slot is
// filled in. The kind is known at compile time, so each row's word is
// worked out as a hand-written writer would. No row writes to the buffer:
// the record's room is reserved before its words are worked out.
template <const auto& Description, std::size_t K, typename Field>
std::uint32_t rowWord(SceneWriter& writer, RecordValues<Field>& record, std::uint32_t offset)
{
    constexpr auto& row = Description[K];
    constexpr ValueKind kind = row.kind;
    if constexpr (kind == ValueKind::Reserved) {
        return 0;
    } else if constexpr (kind == ValueKind::Marker) {
        return row.marker;
    } else if constexpr (row.setBy != Field{}) {
        // A value set by a flag is 0 while the flag is not set.
        return record[row.setBy].word != 0 ? record[row.field].word : 0;
    } else {
        FieldValue& value = record[row.field];
        if constexpr (kind == ValueKind::Accessor) {
            // Most optional accessors name none.
            if (value.textSize == 0) return kNoAccessor;
            return accessorRef(writer, value.text());
        } else if constexpr (kind == ValueKind::Tag) {
            return packTargetTag(value.text());
        } else if constexpr (kind == ValueKind::Offset || kind == ValueKind::VariableType || kind == ValueKind::List ||
                             kind == ValueKind::Record) {
            value.word = offset;
            return 0;
        } else if constexpr (kind == ValueKind::NameReference) {
            return nameRefWord(writer, row.sharedNames == SharedNames::Layers ? writer.layerNames : writer.variableNames,
                               value.text(), value.word, offset);
        } else {
            // A number, a count, or of a reference the index resolved.
            static_assert(kind == ValueKind::Word || kind == ValueKind::Signed || kind == ValueKind::Float ||
                          kind == ValueKind::Count || kind == ValueKind::EntryReference);
            return value.word;
        }
    }
}

template <typename Field>
using RowWordOf = std::uint32_t (*)(SceneWriter&, RecordValues<Field>&, std::uint32_t);

// The rowWord of each field of a description, by field: what writeRecord
// looks each field of a layout up in, one load instead of a comparison
// with row after row.
template <const auto& Description>
inline constexpr auto kRowWordByField = []<std::size_t... K>(std::index_sequence<K...>) {
    using Field = decltype(Description[0].field);
    std::array<RowWordOf<Field>, fieldCountOf<Field>()> words{};
    ((words[static_cast<std::size_t>(Description[K].field)] = &rowWord<Description, K, Field>), ...);
    return words;
}(std::make_index_sequence<std::size(Description)>());

// Writes `record` in the order of `layout`, its words stored through a
// cursor into the room of the whole record (the record's size is its
// layout's).
template <const auto& Description, typename Field>
void writeRecord(SceneWriter& writer, std::span<const Field> layout, RecordValues<Field>& record)
{
    const std::uint32_t start = writer.buffer.offset();
    std::uint8_t* const words = writer.buffer.appendRoom(recordSize(layout));
    for (std::size_t k = 0; k < layout.size(); ++k) {
        const RowWordOf<Field> wordOf = kRowWordByField<Description>[static_cast<std::size_t>(layout[k])];
        storeU32(words + 4 * k, wordOf(writer, record, start + static_cast<std::uint32_t>(4 * k)));
    }
}
