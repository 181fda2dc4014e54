#pragma once

// The generic record writer: a record's words in the order of its layout,
// each as the kind of its field in the record's description says.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"
#include "scene/record_description.h"
#include "scene/target_tag.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// In FIFA06 a layer or variable name is a number in its shared table; in
// the other versions it is a string of its own, placed once the records
// are written.
inline void writeNameRef(SceneWriter& writer, TextNumbering& sharedNames, std::string_view name, std::uint32_t& slot)
{
    if (hasNameTables(writer.version)) {
        writer.buffer.writeU32(sharedNames.numberOf(name));
    } else {
        writer.buffer.reserveSlot(slot);
    }
}

// Appends the word of the field of row `K` of a description, from the
// record's value of that field (a reserved word has none), as the row's
// kind says: the kind is known at compile time, so each row's word is
// written as a hand-written writer would write it.
template <const auto& Description, std::size_t K, typename Field>
void writeRowValue(SceneWriter& writer, RecordValues<Field>& record)
{
    constexpr auto& row = Description[K];
    constexpr ValueKind kind = row.kind;
    if constexpr (kind == ValueKind::Reserved) {
        writer.buffer.writeU32(0);
    } else if constexpr (kind == ValueKind::Marker) {
        writer.buffer.writeU32(row.marker);
    } else if constexpr (row.setBy != Field{}) {
        // A value set by a flag is 0 while the flag is not set.
        writer.buffer.writeU32(record[row.setBy].word != 0 ? record[row.field].word : 0);
    } else if constexpr (row.replacedBy != Field{}) {
        // Where an entry reference names an entry, the value is the entry's
        // index, resolved into the reference's word before the record is
        // written.
        static_assert(kind == ValueKind::Accessor, "an entry reference stands in for an accessor");
        const FieldValue& reference = record[row.replacedBy];
        if (reference.textSize != 0) {
            writer.buffer.writeU32(reference.word);
        } else {
            writeAccessor(writer, record[row.field].text());
        }
    } else if constexpr (kind == ValueKind::EntryReference) {
        // The call's kind: of an entry when the reference names one.
        writer.buffer.writeU32(record[row.field].textSize != 0 ? kCallKindEntry : kCallKindAccessor);
    } else {
        FieldValue& value = record[row.field];
        if constexpr (kind == ValueKind::Accessor) {
            // Most optional accessors name none.
            if (value.textSize == 0) {
                writer.buffer.writeU32(kNoAccessor);
            } else {
                writeAccessor(writer, value.text());
            }
        } else if constexpr (kind == ValueKind::Tag) {
            writer.buffer.writeU32(packTargetTag(value.text()));
        } else if constexpr (kind == ValueKind::Offset || kind == ValueKind::VariableType || kind == ValueKind::List ||
                             kind == ValueKind::Record) {
            writer.buffer.reserveSlot(value.word);
        } else if constexpr (kind == ValueKind::NameReference) {
            writeNameRef(writer, row.sharedNames == SharedNames::Layers ? writer.layerNames : writer.variableNames,
                         value.text(), value.word);
        } else {
            // A number or a count.
            static_assert(kind == ValueKind::Word || kind == ValueKind::Signed || kind == ValueKind::Float ||
                          kind == ValueKind::Count);
            writer.buffer.writeU32(value.word);
        }
    }
}

// Writes `record` in the order of `layout`: each field's row is found among
// the description's rows at compile time, as the cases of a switch.
template <const auto& Description, typename Field>
void writeRecord(SceneWriter& writer, std::span<const Field> layout, RecordValues<Field>& record)
{
    for (Field field : layout) {
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            (void)((field == Description[K].field && (writeRowValue<Description, K>(writer, record), true)) || ...);
        }(std::make_index_sequence<std::size(Description)>());
    }
}
