#pragma once

// Reading the lists of a record from the document: the items of each list
// in document order, from its container (one walk of which finds them and
// warns about everything else in it), each item read by the generic record
// reader (record_reading.h) or by a reader of its own; the list's count is
// the number of its items. Also a record of its own behind an offset.

#include "compiler/element_reading.h"
#include "compiler/record_reading.h"
#include "compiler/scene_model.h"
#include "scene/record_description.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

// The items named `itemName` among the children of `container` (none when
// there is no container), in document order, each read by `readItem`:
// either it returns the item, or (for the large records) it fills in a new
// one in place at the end of `items`. `items` is a new, empty list, made
// here in the model's memory with room for its items alone. Anything else
// in the container is warned about, in the one walk of it that finds the
// items; they are read after it.
template <typename Item, typename ReadItem>
void readItems(const ModelReading& reading, const pugi::xml_node* container, std::string_view itemName, List<Item>& items,
               ReadItem readItem)
{
    if (!container) return;
    std::vector<pugi::xml_node>& found = *reading.listItems;
    const std::size_t first = found.size();
    findListItems(reading, *container, itemName, found);
    const std::size_t end = found.size();
    items = List<Item>::roomIn(*reading.memory, end - first);
    for (std::size_t k = first; k < end; ++k) {
        const pugi::xml_node item = found[k];  // a list inside the item adds to `found`
        if constexpr (std::is_invocable_v<ReadItem, const ModelReading&, pugi::xml_node, Item&>) {
            readItem(reading, item, items.emplace_back());
        } else {
            items.push_back(readItem(reading, item));
        }
    }
    found.resize(first);
}

// The items of the list `ListField` of an element read through
// `Description` whose counts the model keeps as its lists' sizes: its
// container among the element's `found` items, its items named as the
// list's row says.
template <const auto& Description, auto ListField, typename Found, typename Item, typename ReadItem>
void readListOf(const ModelReading& reading, const Found& found, List<Item>& items, ReadItem readItem)
{
    readItems(reading, found.foundChild(ListField), listRowOf<Description>(ListField).items.name, items, readItem);
}

// The items of the list `ListField` of a record read through `Description`:
// its container among the record's `found` items, its items named as the
// list's row says, each read by `readItem` (as readItems reads them); the
// list's count in `record` is the number of its items.
template <const auto& Description, auto ListField, typename Found, typename Field, typename Item, typename ReadItem>
void readListField(const ModelReading& reading, const Found& found, RecordValues<Field>& record, List<Item>& items,
                   ReadItem readItem)
{
    readListOf<Description, ListField>(reading, found, items, readItem);
    record.word(countRowOf<Description>(ListField).field) = static_cast<std::uint32_t>(items.size());
}

// The same of a list whose items are records of `ItemDescription`, each
// read by the generic reader: an accessor element, or an element of the
// item's names, as the list's row says.
template <const auto& Description, auto ListField, const auto& ItemDescription, typename Found, typename Field,
          typename Item>
void readRecordList(const ModelReading& reading, const Found& found, RecordValues<Field>& record, List<Item>& items)
{
    constexpr auto& row = listRowOf<Description>(ListField);
    if constexpr (itemsAreAccessors(row)) {
        readListField<Description, ListField>(reading, found, record, items,
                                              recordOfAccessorElement<ItemDescription>);
    } else {
        static_assert(row.items.names.rows.data() == kDescriptionNames<ItemDescription>.rows.data(),
                      "the items the list's row names");
        readListField<Description, ListField>(reading, found, record, items, recordOfElement<ItemDescription>);
    }
}

// The record of its own `RecordField` of a record read through
// `Description`, a record of `ItemDescription` read by the generic reader
// from its element among the record's `found` items, made in the model's
// memory when there is one: an element of it in a layout that holds it.
template <const auto& Description, auto RecordField, const auto& ItemDescription, typename Found, typename ItemField>
void readRecordOfItsOwn(const ModelReading& reading, const Found& found, OptionalRecord<RecordValues<ItemField>>& record)
{
    constexpr auto& row = *rowOf<Description>(RecordField);
    static_assert(row.kind == ValueKind::Record &&
                      row.items.names.rows.data() == kDescriptionNames<ItemDescription>.rows.data(),
                  "the record the row names");
    const pugi::xml_node* element = found.foundChild(RecordField);
    if (!element || (row.heldIn != inEveryLayout && !row.heldIn(reading.version))) return;
    readRecord<ItemDescription>(reading, *element, record.makeIn(*reading.memory));
}
