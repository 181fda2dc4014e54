/*
 * Reads one field's value with the kind looked up at run time in the description row, where the
 * header's templates fix it at compile time.
 */
#include "compiler/record_reading.h"

#include "compiler/accessor_reading.h"
#include "compiler/attribute_values.h"

using pugi::xml_attribute;
using pugi::xml_node;

// An accessor is read from `child` and the other kinds from `attribute`. Numbers go into
// `value.word`, the rest in as text.
void readFieldValue(const ModelReading& reading, const NameRowView& row, xml_attribute attribute, xml_node child,
                    FieldValue& value)
{
    switch (row.value) {
    case ValueKind::Accessor: value.setText(accessorText(reading, child)); break;
    case ValueKind::Word:
    case ValueKind::Signed: value.word = integerOf(reading, attribute); break;
    case ValueKind::Tag:
        checkTargetTag(reading, attribute);
        value.setText(textOf(reading, attribute));
        break;
    case ValueKind::VariableType:
        value.setText(textOf(reading, attribute));
        checkListItems(reading, attribute);
        break;
    case ValueKind::Offset:
    case ValueKind::EntryReference:
    case ValueKind::NameReference: value.setText(textOf(reading, attribute)); break;
    // Nothing is stored for these kinds, so `value` keeps what it held; bounds, for one, go
    // through readBounds.
    case ValueKind::Float:
    case ValueKind::Point:
    case ValueKind::Count:
    case ValueKind::Marker:
    case ValueKind::Reserved:
    case ValueKind::List:
    case ValueKind::Record: break;
    }
}
