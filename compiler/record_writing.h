#pragma once

// The generic record writer: a record's words in the order of its layout,
// each as the kind of its field in the record's description says.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"
#include "scene/record_description.h"
#include "scene/target_tag.h"

#include <span>
#include <string_view>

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

// Appends the word of one field whose row is `row` (not reserved) and
// whose value is `value`.
template <typename Field>
void writeFieldValue(SceneWriter& writer, const FieldRow<Field>& row, FieldValue& value)
{
    switch (row.kind) {
    case ValueKind::Accessor: writeAccessor(writer, value.text()); break;
    case ValueKind::Word:
    case ValueKind::Signed:
    case ValueKind::Float:
    case ValueKind::Count:
    case ValueKind::EntryReference: writer.buffer.writeU32(value.word); break;  // of a reference, the index resolved
    case ValueKind::Tag: writer.buffer.writeU32(packTargetTag(value.text())); break;
    case ValueKind::Offset:
    case ValueKind::VariableType:
    case ValueKind::List: writer.buffer.reserveSlot(value.word); break;
    case ValueKind::NameReference:
        writeNameRef(writer, row.sharedNames == SharedNames::Layers ? writer.layerNames : writer.variableNames,
                     value.text(), value.word);
        break;
    case ValueKind::Marker: writer.buffer.writeU32(row.marker); break;
    case ValueKind::Point:
    case ValueKind::Reserved: writer.buffer.writeU32(0); break;
    }
}

template <const auto& Description, typename Field>
void writeRecord(SceneWriter& writer, std::span<const Field> layout, RecordValues<Field>& record)
{
    for (Field field : layout) {
        const FieldRow<Field>& row = kRowByField<Description>[static_cast<std::size_t>(field)];
        if (row.kind == ValueKind::Reserved) {
            writer.buffer.writeU32(0);  // a reserved word has no value
        } else {
            writeFieldValue(writer, row, record[field]);
        }
    }
}
