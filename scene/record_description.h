#pragma once

// The description of one kind of record: one row per field of the record,
// naming its attribute or element in the document (none for a word the
// document does not show), the kind of its value and the layouts that hold
// it. The rows are in the order in which the decompiler prints them; where
// each field lies in the record is the record's layout (records.h). Both
// tools walk the rows: the decompiler to print a record, the compiler to
// read its element and to write the record back.
//
// A list of records is two fields: its offset, whose row (a List) names the
// list's container element and says what its items are, and its count,
// whose row (a Count, not shown) names the list it counts. A record that
// another holds at most one of is one field, its offset (0 when there is
// none), whose row (a Record) names the record's element and gives that
// element's names.

#include "scene/document_names.h"
#include "scene/records.h"
#include "scene/scene_version.h"
#include "scene/value_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The items of a list: the element of each item, and the names of that
// element, which are its record's description (kDescriptionNames); none
// (no rows) when each item is an accessor element, its text the accessor.
// Of a record of its own: the names of its element alone (the row names
// the element).
struct ListItems {
    std::string_view name{};
    NameTableView names{};
};

template <typename Field>
struct FieldRow {
    Field field;
    ValueKind kind;
    std::string_view name{};                        // its attribute or element; none when the document does not show it
    bool (*heldIn)(SceneVersion) = inEveryLayout;  // the layouts that hold it; the others ignore it in a document
    SharedNames sharedNames = SharedNames::None;    // of a name reference: the FIFA06 table of its names
    Shown shown = Shown::Always;                    // whether the decompiler writes it into every element
    std::uint32_t marker = 0;                       // of a marker: the word it is
    ListItems items{};                              // of a list (`name` its container): its items; of a record
                                                    // of its own (`name` its element): its element's names
    Field counted{};                                // of a count: the field of the list it counts
    Field setBy{};  // of a value that a flag sets (none: Reserved): the flag's field, whose word, when not 0,
                    // says that the value is set; only then is it shown, and written but as 0
    Field replacedBy{};  // of a value that an entry reference stands in for (none: Reserved): the reference's
                         // field; where the document shows the reference, this value is not read, and the word
                         // written is the index of the entry the reference names
};

// Whether each item of the list of `row` is an accessor element.
template <typename Field>
constexpr bool itemsAreAccessors(const FieldRow<Field>& row)
{
    return row.items.names.rows.empty();
}

// Where the document shows the field of `row`: as the text of an element
// of its own, as a list element, as the element of a record of its own, or
// as an attribute.
template <typename Field>
constexpr NameKind nameKindOf(const FieldRow<Field>& row)
{
    switch (row.kind) {
    case ValueKind::Accessor: return NameKind::Accessor;
    case ValueKind::List: return itemsAreAccessors(row) ? NameKind::AccessorList : NameKind::List;
    case ValueKind::Record: return NameKind::Element;
    default: return NameKind::Attribute;
    }
}

template <typename Field>
constexpr std::size_t fieldCountOf()
{
    return static_cast<std::size_t>(Field::FieldCount);
}

// The row of a table of names that `row` is.
template <typename Field>
constexpr NameRowView rowViewOf(const FieldRow<Field>& row)
{
    return {row.name, nameKindOf(row), row.items.name, row.heldIn, row.kind, row.shown};
}

// Of a point (a Point row, over three float words): its x, y and z are its
// row's field and the two fields after it, whose rows are Float rows the
// document does not show (it shows them in the point's text), set by the
// point's flag.
template <typename Field>
constexpr Field pointPart(Field x, std::size_t part)
{
    return static_cast<Field>(static_cast<std::size_t>(x) + part);
}

// A description's rows as a table of names, by field (a field without a
// name has an empty row): what the element reader finds them by, so that
// it keeps what it finds by field.
template <const auto& Description>
inline constexpr auto kDescriptionRowViews = [] {
    using Field = decltype(Description[0].field);
    std::array<NameRowView, fieldCountOf<Field>()> rows{};
    for (const auto& row : Description) rows[static_cast<std::size_t>(row.field)] = rowViewOf(row);
    return rows;
}();

template <const auto& Description>
inline constexpr auto kDescriptionIndex = [] {
    NameRowView rows[std::size(kDescriptionRowViews<Description>)]{};
    for (std::size_t k = 0; k < std::size(rows); ++k) rows[k] = kDescriptionRowViews<Description>[k];
    return nameIndexOf(rows);
}();

template <const auto& Description>
inline constexpr NameTableView kDescriptionNames{kDescriptionRowViews<Description>,
                                                 kDescriptionIndex<Description>.first,
                                                 kDescriptionIndex<Description>.next};

// The row of each field of a description, by field: what the record
// writer looks a field of the layout up in.
template <const auto& Description>
inline constexpr auto kRowByField = [] {
    using Field = decltype(Description[0].field);
    std::array<FieldRow<Field>, fieldCountOf<Field>()> rows{};
    for (auto& row : rows) row.kind = ValueKind::Reserved;
    for (const auto& row : Description) rows[static_cast<std::size_t>(row.field)] = row;
    return rows;
}();

// The row of `field`; none when the description has no row of it.
template <const auto& Description>
constexpr const auto* rowOf(decltype(Description[0].field) field)
{
    for (const auto& row : Description) {
        if (row.field == field) return &row;
    }
    return static_cast<decltype(&Description[0])>(nullptr);
}

// The row of the list `list` of a description.
template <const auto& Description>
constexpr const auto& listRowOf(decltype(Description[0].field) list)
{
    for (const auto& row : Description) {
        if (row.field == list && row.kind == ValueKind::List) return row;
    }
    throw "a list is described by a List row";
}

// The row of the count of the list `list` of a description.
template <const auto& Description>
constexpr const auto& countRowOf(decltype(Description[0].field) list)
{
    for (const auto& row : Description) {
        if (row.kind == ValueKind::Count && row.counted == list) return row;
    }
    throw "each list of a description has a Count row";
}

// The one row of a description that the document shows: of a record whose
// element is the element of its one accessor (an item of an accessor list).
template <const auto& Description>
constexpr const auto& onlyShownRow()
{
    const auto* shown = &Description[0];
    int count = 0;
    for (const auto& row : Description) {
        if (!row.name.empty()) {
            shown = &row;
            ++count;
        }
    }
    if (count != 1 || shown->kind != ValueKind::Accessor) throw "a record shown as one accessor has one shown row";
    return *shown;
}

// Whether every field of the record has one row, and field 0 (`Reserved`
// of every record, however many of its words the layouts put) alone is
// reserved: so the compiler keeps no value for it; and whether each list
// has one count and its items' name, and each record of its own its
// element's names.
template <typename Field, std::size_t N>
constexpr bool describesEachFieldOnce(const FieldRow<Field> (&rows)[N])
{
    std::array<int, fieldCountOf<Field>()> seen{};
    for (const FieldRow<Field>& row : rows) {
        ++seen[static_cast<std::size_t>(row.field)];
        if ((row.kind == ValueKind::Reserved) != (static_cast<std::size_t>(row.field) == 0)) return false;
    }
    // Each list has one count, and each count counts a list.
    std::array<int, fieldCountOf<Field>()> counts{};
    for (const FieldRow<Field>& row : rows) {
        if (row.kind == ValueKind::Count) ++counts[static_cast<std::size_t>(row.counted)];
    }
    for (const FieldRow<Field>& row : rows) {
        if ((counts[static_cast<std::size_t>(row.field)] == 1) != (row.kind == ValueKind::List)) return false;
        if (row.kind == ValueKind::List && row.items.name.empty()) return false;
        if (row.kind == ValueKind::Record && row.items.names.rows.empty()) return false;
    }
    for (int times : seen) {
        if (times != 1) return false;
    }
    return true;
}

// Whether the words of each point are rows of their own (pointPart), set
// by the point's flag, and each row set by a flag is shown when set and
// names a flag the document does not show.
template <typename Field, std::size_t N>
constexpr bool describesPointsAndFlags(const FieldRow<Field> (&rows)[N])
{
    // The number of the row of `field`; N when it has none.
    const auto rowOfField = [&](Field field) {
        std::size_t k = 0;
        while (k < N && rows[k].field != field) ++k;
        return k;
    };
    for (const FieldRow<Field>& row : rows) {
        if (row.kind == ValueKind::Point) {
            for (std::size_t part = 1; part < 3; ++part) {
                const std::size_t k = rowOfField(pointPart(row.field, part));
                if (k == N || rows[k].kind != ValueKind::Float || !rows[k].name.empty() ||
                    rows[k].setBy != row.setBy) {
                    return false;
                }
            }
        }
        if (row.setBy != Field{}) {
            const std::size_t flag = rowOfField(row.setBy);
            if ((!row.name.empty() && row.shown != Shown::WhenSet) || flag == N || !rows[flag].name.empty()) {
                return false;
            }
        }
    }
    return true;
}

// Whether each value that an entry reference stands in for names the row
// of an entry reference the document shows as an attribute, and is shown
// only where that reference is not.
template <typename Field, std::size_t N>
constexpr bool describesReplacements(const FieldRow<Field> (&rows)[N])
{
    for (const FieldRow<Field>& row : rows) {
        if (row.replacedBy == Field{}) continue;
        std::size_t k = 0;
        while (k < N && rows[k].field != row.replacedBy) ++k;
        if (k == N || rows[k].kind != ValueKind::EntryReference || rows[k].name.empty() ||
            nameKindOf(rows[k]) != NameKind::Attribute || row.shown != Shown::WhenSet) {
            return false;
        }
    }
    return true;
}

// Whether the rows the document shows come in field order, its attributes
// among themselves and its child elements among themselves: the table of
// names by field (kDescriptionNames), which the schema and the reader's
// suggestions walk, then lists them as the decompiler prints them.
template <typename Field, std::size_t N>
constexpr bool showsRowsInFieldOrder(const FieldRow<Field> (&rows)[N])
{
    for (std::size_t k = 0; k < N; ++k) {
        for (std::size_t later = k + 1; later < N; ++later) {
            if (rows[k].name.empty() || rows[later].name.empty()) continue;
            const bool attribute = nameKindOf(rows[k]) == NameKind::Attribute;
            if (attribute != (nameKindOf(rows[later]) == NameKind::Attribute)) continue;
            if (static_cast<std::size_t>(rows[later].field) < static_cast<std::size_t>(rows[k].field)) return false;
        }
    }
    return true;
}
