#pragma once

// What the names of the XML scene document are: each attribute and child
// element that means something inside an element, what kind of thing it
// is, and in which layouts it is read. The names themselves are the rows of
// the record descriptions (record_descriptions.h), the document's root and
// its Layout included; this is the form in which both tools walk them, and
// the index by which the compiler finds a name.
//
// The compiler looks every name of a document up there, and suggests the
// names of the same element for a name it does not know; the decompiler
// takes the names of its accessor lines from there. Its start tags with
// several attributes are fixed templates; a test checks that every name
// they print is in the table of its place.

#include "common/same_bytes.h"
#include "scene/scene_version.h"
#include "scene/value_kind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

enum class NameKind : std::uint8_t {
    Attribute,     // an attribute of the element
    Accessor,      // a child element whose text is an accessor
    Element,       // a singular child element with elements of its own
    List,          // a child element holding any number of `itemName` elements
    AccessorList,  // a child element holding any number of `itemName` accessor elements
};

constexpr bool inEveryLayout(SceneVersion) { return true; }

// Whether the decompiler writes a name into every element of its kind.
enum class Shown : std::uint8_t {
    Always,
    WhenSet,  // only when it holds something: an accessor that is not null, a list that is not empty, an
              // element the record has, the bounds of an entry that has them, the entry a call names
};

// The version of the document form, Layout/Version: the same for every
// layout.
inline constexpr std::string_view kDocumentFormVersion = "1.2";

// Names that several elements use.
namespace shared_names {
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kRenderSlot = "RenderSlot";
inline constexpr std::string_view kNameFormat = "NameFormat";
inline constexpr std::string_view kFormatArguments = "FormatArguments";
inline constexpr std::string_view kFormatArgumentAccessor = "FormatArgumentAccessor";
inline constexpr std::string_view kUnknownAccessor = "UnknownAccessor";
inline constexpr std::string_view kLayerName = "LayerName";
inline constexpr std::string_view kValueAccessor = "ValueAccessor";
}  // namespace shared_names

// The rows of a table by the length and the first byte of their names, so
// that a name is compared with one row, or at most a few.
inline constexpr std::uint8_t kNoIndexedRow = 0xFF;
inline constexpr std::size_t kNameBuckets = 64;

constexpr std::size_t nameBucketOf(std::size_t size, char front)
{
    return (size * 7 + static_cast<unsigned char>(front)) % kNameBuckets;
}

template <std::size_t N>
struct NameIndex {
    std::uint8_t first[kNameBuckets]{};  // by bucket: the first row whose name falls in it
    std::uint8_t next[N]{};              // by row: the next row whose name falls in its bucket
};

// Of any rows that have names; a row without a name (a word the document
// does not show) is in no bucket.
template <typename Row, std::size_t N>
constexpr NameIndex<N> nameIndexOf(const Row (&names)[N])
{
    static_assert(N < kNoIndexedRow);
    NameIndex<N> index;
    for (std::uint8_t& row : index.first) row = kNoIndexedRow;
    for (std::size_t k = N; k-- > 0;) {
        if (names[k].name.empty()) continue;
        const std::size_t bucket = nameBucketOf(names[k].name.size(), names[k].name.front());
        index.next[k] = index.first[bucket];
        index.first[bucket] = static_cast<std::uint8_t>(k);
    }
    return index;
}

// A table's rows without their item type, by row number, with the table's
// index: what code that walks any table needs, so that it is written once
// rather than once per table. `value` is the kind of the row's value (of a
// record's description, or of the table's row) and `shown` whether the
// decompiler writes it into every element.
struct NameRowView {
    std::string_view name;
    NameKind kind = NameKind::Attribute;
    std::string_view itemName;
    bool (*readIn)(SceneVersion) = inEveryLayout;
    ValueKind value = ValueKind::Word;
    Shown shown = Shown::Always;
};

struct NameTableView {
    static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
    std::span<const NameRowView> rows;
    std::span<const std::uint8_t> firstInBucket;
    std::span<const std::uint8_t> nextInBucket;
};

// The number of the row of `table` named `name` among its attributes
// (`attribute`) or its child elements; kNoRow when the name means nothing
// there. Found through the table's index.
inline std::size_t findRow(const NameTableView& table, std::string_view name, bool attribute)
{
    if (name.empty()) return NameTableView::kNoRow;
    for (std::uint8_t k = table.firstInBucket[nameBucketOf(name.size(), name.front())]; k != kNoIndexedRow;
         k = table.nextInBucket[k]) {
        const NameRowView& row = table.rows[k];
        if (row.name.size() == name.size() && (row.kind == NameKind::Attribute) == attribute &&
            sameBytes(row.name.data(), name.data(), name.size())) {
            return k;
        }
    }
    return NameTableView::kNoRow;
}
