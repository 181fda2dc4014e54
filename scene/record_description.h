#pragma once

// The description of one kind of record: one row per field of the record,
// naming its attribute or element in the document (none for a word the
// document does not show), the kind of its value and the layouts that hold
// it. The rows are in the order in which the decompiler prints them; where
// each field lies in the record is the record's layout (records.h). Both
// tools walk the rows: the decompiler to print a record, the compiler to
// read its element and to write the record back.

#include "scene/document_names.h"
#include "scene/records.h"
#include "scene/scene_version.h"
#include "scene/value_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <typename Field>
struct FieldRow {
    Field field;
    ValueKind kind;
    std::string_view name{};                        // its attribute or element; none when the document does not show it
    bool (*heldIn)(SceneVersion) = inEveryLayout;  // the layouts that hold it; the others ignore it in a document
    SharedNames sharedNames = SharedNames::None;    // of a name reference: the FIFA06 table of its names
    Shown shown = Shown::Always;                    // whether the decompiler writes it into every element
    std::uint32_t marker = 0;                       // of a marker: the word it is
};

// Where the document shows a field of this kind: as the text of an element
// of its own, or as an attribute.
constexpr NameKind nameKindOf(ValueKind kind)
{
    return kind == ValueKind::Accessor ? NameKind::Accessor : NameKind::Attribute;
}

template <typename Field>
constexpr std::size_t fieldCountOf()
{
    return static_cast<std::size_t>(Field::FieldCount);
}

// A description's rows as a table of names, by field (a field without a
// name has an empty row): what the element reader finds them by, so that
// it keeps what it finds by field.
template <const auto& Description>
inline constexpr auto kDescriptionRowViews = [] {
    using Field = decltype(Description[0].field);
    std::array<NameRowView, fieldCountOf<Field>()> rows{};
    for (const auto& row : Description) {
        rows[static_cast<std::size_t>(row.field)] = {row.name, nameKindOf(row.kind), {}, row.heldIn, row.kind, row.shown};
    }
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
// reserved: so the compiler keeps no value for it.
template <typename Field, std::size_t N>
constexpr bool describesEachFieldOnce(const FieldRow<Field> (&rows)[N])
{
    std::array<int, fieldCountOf<Field>()> seen{};
    for (const FieldRow<Field>& row : rows) {
        ++seen[static_cast<std::size_t>(row.field)];
        if ((row.kind == ValueKind::Reserved) != (static_cast<std::size_t>(row.field) == 0)) return false;
    }
    for (int times : seen) {
        if (times != 1) return false;
    }
    return true;
}
