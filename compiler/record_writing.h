#pragma once

// The generic record writer: a record's words in the order of its layout,
// each as the kind of its field in the record's description says.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"
#include "scene/record_description.h"
#include "scene/target_tag.h"

#include <span>

// Appends the word of one field of kind `kind` (not reserved) whose value
// is `value`.
inline void writeFieldValue(SceneWriter& writer, ValueKind kind, FieldValue& value)
{
    switch (kind) {
    case ValueKind::Accessor: writeAccessor(writer, value.text()); break;
    case ValueKind::Word:
    case ValueKind::Signed:
    case ValueKind::Float:
    case ValueKind::Count: writer.buffer.writeU32(value.word); break;
    case ValueKind::Tag: writer.buffer.writeU32(packTargetTag(value.text())); break;
    case ValueKind::Offset:
    case ValueKind::List: writer.buffer.reserveSlot(value.word); break;
    case ValueKind::Point:
    case ValueKind::NameReference:
    case ValueKind::Marker:
    case ValueKind::Reserved: writer.buffer.writeU32(0); break;
    }
}

template <const auto& Description, typename Field>
void writeRecord(SceneWriter& writer, std::span<const Field> layout, RecordValues<Field>& record)
{
    for (Field field : layout) {
        const ValueKind kind = kKindByField<Description>[static_cast<std::size_t>(field)];
        if (kind == ValueKind::Reserved) {
            writer.buffer.writeU32(0);  // a reserved word has no value
        } else {
            writeFieldValue(writer, kind, record[field]);
        }
    }
}
