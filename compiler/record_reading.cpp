#include "compiler/record_reading.h"

#include "compiler/accessor_reading.h"
#include "compiler/attribute_values.h"

#include <algorithm>
#include <array>

using pugi::xml_attribute;
using pugi::xml_node;

namespace {

// More fields than any record has.
constexpr std::size_t kMostFields = 32;

// The value of the field of `row`, found at `attribute` or `child`.
void readValue(const ModelReading& reading, const NameRowView& row, xml_attribute attribute, xml_node child,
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
    case ValueKind::Float:
    case ValueKind::Point:
    case ValueKind::Count:
    case ValueKind::Marker:
    case ValueKind::Reserved:
    case ValueKind::List: break;
    }
}

// The values of the items found at `places`; inlined into both readers.
inline void readValuesFound(const ModelReading& reading, const NameTableView& names, const ItemPlaces& places,
                            std::span<FieldValue> values)
{
    // Field 0, the record's reserved words, has no name and no value.
    for (std::size_t field = 1; field < names.rows.size(); ++field) {
        const NameRowView& row = names.rows[field];
        if (!places.found[field] || (row.readIn != inEveryLayout && !row.readIn(reading.version))) continue;
        const bool attribute = row.kind == NameKind::Attribute;
        readValue(reading, row, attribute ? xml_attribute(places.attributes[field]) : xml_attribute(),
                  attribute ? xml_node() : xml_node(places.children[field]), values[field - 1]);
    }
}

}  // namespace

void readFieldValues(const ModelReading& reading, xml_node element, const NameTableView& names,
                     std::span<FieldValue> values)
{
    std::array<pugi::xml_attribute_struct*, kMostFields> attributes;
    std::array<pugi::xml_node_struct*, kMostFields> children;
    std::array<bool, kMostFields> found;
    const std::size_t fields = names.rows.size();
    std::fill_n(found.begin(), fields, false);
    const ItemPlaces places{std::span(attributes).first(fields), std::span(children).first(fields),
                            std::span(found).first(fields)};
    findItems(reading, element, names, places);
    readValuesFound(reading, names, places, values);
}

void readFoundValues(const ModelReading& reading, const NameTableView& names, ItemPlaces places,
                     std::span<FieldValue> values)
{
    readValuesFound(reading, names, places, values);
}
