#pragma once

// The generic record reader: the values of one element of the document,
// read by the description of its record into the record's values by field,
// with the warnings of the element reader (element_reading.h) about
// everything else in it. A field that the layout being read does not hold
// is warned about and left at its default.

#include "compiler/accessor_reading.h"
#include "compiler/attribute_values.h"
#include "compiler/call_targets.h"
#include "compiler/element_reading.h"
#include "compiler/scene_model.h"
#include "scene/record_description.h"

#include <pugixml.hpp>

#include <cstddef>
#include <utility>

// The value of a field that the document shows as a text, read into
// `value`.
template <ValueKind Kind>
void readTextValue(const ModelReading& reading, const FoundItem& found, FieldValue& value)
{
    if constexpr (Kind == ValueKind::Accessor) {
        value.setText(accessorText(reading, found.child));
    } else if constexpr (Kind == ValueKind::Tag) {
        checkTargetTag(reading, found.attribute);
        value.setText(textOf(reading, found.attribute));
    } else if constexpr (Kind == ValueKind::VariableType) {
        value.setText(textOf(reading, found.attribute));
        checkListItems(reading, found.attribute);
    } else if constexpr (Kind == ValueKind::EntryReference) {
        // Checked against the entries' names once they are all read.
        const std::string_view name = textOf(reading, found.attribute);
        value.setText(name);
        if (!name.empty()) reading.calledEntries->push_back({offsetOf(reading, found.attribute), name});
    } else {
        static_assert(Kind == ValueKind::Offset || Kind == ValueKind::NameReference);
        value.setText(textOf(reading, found.attribute));
    }
}

// Reads the value of field `field` of kind `Kind`, found at `found` (its
// child element for an accessor, else its attribute), into `record`: the
// kind is known at compile time, so each field is read as a hand-written
// reader would read it. A number is a word alone; every other value the
// document shows is a text (readTextValue).
template <ValueKind Kind, typename Field>
void readFieldValue(const ModelReading& reading, const FoundItem& found, RecordValues<Field>& record, Field field)
{
    if constexpr (Kind == ValueKind::Word || Kind == ValueKind::Signed) {
        record.word(field) = integerOf(reading, found.attribute);
    } else if constexpr (holdsText(Kind)) {
        readTextValue<Kind>(reading, found, record[field]);
    } else {
        // A float and a point are read by the rules of their record
        // (readBounds).
        static_assert(Kind == ValueKind::Float || Kind == ValueKind::Point,
                      "no value of this kind is read from the document");
    }
}


// The attributes and child elements of `element` that the description names,
// by field, with the warnings of the element reader: of a record whose
// element is read by rules of its own.
template <const auto& Description>
auto fieldItemsOf(const ModelReading& reading, pugi::xml_node element)
{
    using Field = decltype(Description[0].field);
    ElementItems<Field, fieldCountOf<Field>()> items;
    findItems(reading, element, kDescriptionNames<Description>, items.places());
    return items;
}

// Whether the value of field `F`, which an entry reference stands in for,
// is not read because `element` shows the reference: told where the
// element shows the value too.
template <const auto& Description, std::size_t F, typename Items>
bool isReplaced(const ModelReading& reading, pugi::xml_node element, const Items& items)
{
    constexpr auto& row = kRowByField<Description>[F];
    if constexpr (row.replacedBy == decltype(row.field){}) {
        return false;
    } else {
        if (!items.has(row.replacedBy)) return false;
        if (items.has(row.field)) {
            const pugi::xml_node shown = items.child(row.field);
            warn(reading, offsetOf(reading, shown), [&] {
                return tag(shown.name()) + " in " + tag(element.name()) + " is ignored, because the call has a " +
                       plain(kRowByField<Description>[static_cast<std::size_t>(row.replacedBy)].name) +
                       " attribute";
            });
        }
        return true;
    }
}

// The value of field `F` of a record, when `items` has it and the layout
// being read holds it. A field that the document does not show, or whose
// value is no attribute or accessor (a list, a count, a record of its
// own), has none.
template <const auto& Description, std::size_t F, typename Items, typename Field>
void readFoundValue(const ModelReading& reading, pugi::xml_node element, const Items& items,
                    RecordValues<Field>& record)
{
    constexpr const NameRowView& row = kDescriptionRowViews<Description>[F];
    constexpr Field field = static_cast<Field>(F);
    if constexpr (!row.name.empty() && row.value != ValueKind::List && row.value != ValueKind::Record) {
        if (isReplaced<Description, F>(reading, element, items)) return;
        if (!items.has(field) || (row.readIn != inEveryLayout && !row.readIn(reading.version))) return;
        readFieldValue<row.value>(reading, items.items[F], record, field);
    }
}

// Reads `element` into `record`, field by field (the reserved words, field
// 0, have no value), and returns what it found there by field: of a record
// with lists, the containers that are read next (read_scene_document.cpp).
template <const auto& Description, typename Field>
auto readRecord(const ModelReading& reading, pugi::xml_node element, RecordValues<Field>& record)
{
    const auto items = fieldItemsOf<Description>(reading, element);
    [&]<std::size_t... F>(std::index_sequence<F...>) {
        (readFoundValue<Description, F + 1>(reading, element, items, record), ...);
    }(std::make_index_sequence<fieldCountOf<Field>() - 1>());
    return items;
}

// The record whose element is `element`, the element of its one accessor.
template <const auto& Description>
auto recordOfAccessorElement(const ModelReading& reading, pugi::xml_node element)
{
    constexpr auto& row = onlyShownRow<Description>();
    RecordValues<decltype(row.field)> record;
    record[row.field].setText(accessorText(reading, element));
    return record;
}

// The record read from `element`.
template <const auto& Description>
auto recordOfElement(const ModelReading& reading, pugi::xml_node element)
{
    RecordValues<decltype(Description[0].field)> record;
    readRecord<Description>(reading, element, record);
    return record;
}
