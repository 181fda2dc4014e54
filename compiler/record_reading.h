#pragma once

// The generic record reader: the values of one element of the document,
// read by the description of its record into the record's values by field,
// with the warnings of the element reader (element_reading.h) about
// everything else in it. A field that the layout being read does not hold
// is warned about and left at its default.

#include "compiler/accessor_reading.h"
#include "compiler/element_reading.h"
#include "compiler/scene_model.h"
#include "scene/record_description.h"

#include <pugixml.hpp>

#include <span>

// Reads `element`, whose names are those of the description `names`, into
// `values`, by field: field 1 first, as field 0, the reserved words, has no
// value.
void readFieldValues(const ModelReading& reading, pugi::xml_node element, const NameTableView& names,
                     std::span<FieldValue> values);

// Reads the values of the items found at `places`, whose names are those of
// the description `names`, into `values`, as readFieldValues does.
void readFoundValues(const ModelReading& reading, const NameTableView& names, ItemPlaces places,
                     std::span<FieldValue> values);

// The attributes and child elements of `element` that the description names,
// by field, with the warnings of the element reader: of a record whose
// element is read by rules of its own.
template <const auto& Description>
auto fieldItemsOf(const ModelReading& reading, pugi::xml_node element)
{
    using Field = decltype(Description[0].field);
    ElementItems<Field, fieldCountOf<Field>()> items;
    findItems(reading, element, kDescriptionNames<Description>, {items.attributes, items.children, items.found});
    return items;
}

// Reads `element` into `record` as readRecord does, and returns what it
// found there by field: of a record with lists, whose containers are read
// next (read_scene_document.cpp).
template <const auto& Description, typename Field>
auto readRecordWithLists(const ModelReading& reading, pugi::xml_node element, RecordValues<Field>& record)
{
    auto items = fieldItemsOf<Description>(reading, element);
    readFoundValues(reading, kDescriptionNames<Description>, {items.attributes, items.children, items.found},
                    record.values);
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

template <const auto& Description, typename Field>
void readRecord(const ModelReading& reading, pugi::xml_node element, RecordValues<Field>& record)
{
    readFieldValues(reading, element, kDescriptionNames<Description>, record.values);
}

// The record read from `element`.
template <const auto& Description>
auto recordOfElement(const ModelReading& reading, pugi::xml_node element)
{
    RecordValues<decltype(Description[0].field)> record;
    readRecord<Description>(reading, element, record);
    return record;
}
