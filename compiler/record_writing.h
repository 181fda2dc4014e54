#pragma once

// The generic record writer: a record's words as its layout lays them out,
// each as the kind of its field in the record's description says.

#include "compiler/scene_model.h"
#include "compiler/scene_writer.h"
#include "scene/record_description.h"
#include "scene/target_tag.h"

#include <bit>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// In FIFA06 a layer or variable name is a number in its shared table; in
// the other versions it is a string of its own, placed once the records
// are written: its word is then a slot.
inline std::uint32_t nameRefWord(SceneWriter& writer, TextNumbering& sharedNames, std::string_view name,
                                 std::uint32_t& slot, std::uint32_t offset)
{
    if (hasNameTables(writer.version)) return sharedNames.numberOf(name);
    slot = offset;
    return 0;
}

// The word of the field of row `K` of a description, from the record's
// value of that field, as the row's kind says (the reserved words and the
// accessors are placed by placeRowWord itself).
// `offset` is where the word goes in the file: a field whose target is
// placed later keeps it as its slot, and its word is 0 until the slot is
// filled in. The kind is known at compile time, so each row's word is
// worked out as a hand-written writer would. No row writes to the buffer:
// the record's room is reserved before its words are worked out.
template <const auto& Description, std::size_t K, typename Field>
std::uint32_t rowWord(SceneWriter& writer, RecordValues<Field>& record, std::uint32_t offset)
{
    constexpr auto& row = Description[K];
    constexpr ValueKind kind = row.kind;
    static_assert(kind != ValueKind::Reserved);
    if constexpr (kind == ValueKind::Marker) {
        return row.marker;
    } else if constexpr (row.setBy != Field{}) {
        // A value set by a flag is 0 while the flag is not set.
        return record.word(row.setBy) != 0 ? record.word(row.field) : 0;
    } else if constexpr (kind == ValueKind::EntryReference) {
        // The call's kind: of an entry when the reference names one.
        return record[row.field].textSize != 0 ? kCallKindEntry : kCallKindAccessor;
    } else {
        static_assert(kind != ValueKind::Accessor);
        if constexpr (kind == ValueKind::Tag) {
            return packTargetTag(record[row.field].text());
        } else if constexpr (kind == ValueKind::Offset || kind == ValueKind::VariableType || kind == ValueKind::List ||
                             kind == ValueKind::Record) {
            record.word(row.field) = offset;
            return 0;
        } else if constexpr (kind == ValueKind::NameReference) {
            FieldValue& value = record[row.field];
            return nameRefWord(writer, row.sharedNames == SharedNames::Layers ? writer.layerNames : writer.variableNames,
                               value.text(), value.word, offset);
        } else {
            // A number or a count.
            static_assert(kind == ValueKind::Word || kind == ValueKind::Signed || kind == ValueKind::Float ||
                          kind == ValueKind::Count);
            return record.word(row.field);
        }
    }
}

// Whether row `K` is an accessor of its own (not a value set by a flag),
// whose word is its AccessorRef.
template <const auto& Description, std::size_t K>
constexpr bool isAccessorRow()
{
    constexpr auto& row = Description[K];
    return row.kind == ValueKind::Accessor && row.setBy == decltype(row.field){};
}

// Whether a description has at most one name reference per shared table:
// in FIFA06 such a word numbers a name as it is worked out, so the order of
// two of them in one record would matter.
template <const auto& Description>
constexpr bool namesEachSharedTableOnce()
{
    int layers = 0;
    int variables = 0;
    for (const auto& row : Description) {
        if (row.kind != ValueKind::NameReference) continue;
        ++(row.sharedNames == SharedNames::Layers ? layers : variables);
    }
    return layers <= 1 && variables <= 1;
}

// Stores the word of row `K` at its place in the record's room `words`,
// which begins at file offset `start`, unless the layout has no word of it.
// An accessor's word is its AccessorRef: kNoAccessor for none (as most
// optional accessors are), or the one known for the reader's number of its
// text; one not known yet is left for later, its word added to
// `numberedLater`.
template <const auto& Description, std::size_t K, typename Field>
void placeRowWord(SceneWriter& writer, RecordValues<Field>& record, const RecordPlaces<Field>& places,
                  std::span<const std::uint32_t> knownRefs, std::uint32_t start, std::uint8_t* words,
                  std::uint64_t& numberedLater)
{
    constexpr auto& row = Description[K];
    if constexpr (row.kind != ValueKind::Reserved) {  // the reserved words are stored beforehand
        const std::uint8_t place = places.placeOf[static_cast<std::size_t>(row.field)];
        if (place == RecordPlaces<Field>::kAbsent) return;
        if constexpr (row.replacedBy != Field{}) {
            static_assert(isAccessorRow<Description, K>(), "an entry reference stands in for an accessor");
            // Where an entry reference names an entry, the value is the
            // entry's index, resolved into the reference's word before the
            // record is written; otherwise it is the value of its own kind.
            const FieldValue& reference = record[row.replacedBy];
            if (reference.textSize != 0) {
                storeU32(words + place, reference.word);
                return;
            }
        }
        if constexpr (isAccessorRow<Description, K>()) {
            const FieldValue& value = record[row.field];
            std::uint32_t ref = kNoAccessor;
            if (value.textSize != 0) {
                const std::uint32_t number = value.word;  // the reader's number of the text
                if (number >= knownRefs.size() || knownRefs[number] == SceneWriter::kNoAccessorRefYet) {
                    numberedLater |= std::uint64_t{1} << (place / 4);
                    return;
                }
                ref = knownRefs[number];
            }
            storeU32(words + place, ref);
        } else {
            storeU32(words + place, rowWord<Description, K>(writer, record, start + place));
        }
    }
}

// Writes the words of `record` through a cursor into its room `words`,
// which begins at file offset `start`. The rows are walked at compile
// time, each row's word worked out as a hand-written writer would and
// stored at the place the layout gives its field. Only the numbering of
// accessor names depends on the order in which words are worked out: the
// accessors whose AccessorRef is not known yet are worked out last, in the
// order of the layout, as one walk of the layout would. (Inlined into the
// writers of one record and of a list, each a loop of its own.)
template <const auto& Description, typename Field>
[[gnu::always_inline]] inline void writeRecordWords(SceneWriter& writer, const RecordPlaces<Field>& places,
                                                    RecordValues<Field>& record, std::uint8_t* words,
                                                    std::uint32_t start)
{
    static_assert(namesEachSharedTableOnce<Description>());
    for (std::size_t k = 0; k < places.reservedCount; ++k) storeU32(words + places.reservedPlaces[k], 0);
    // No AccessorRef is added while the rows are walked.
    const std::span<const std::uint32_t> knownRefs = writer.accessorRefs;
    std::uint64_t numberedLater = 0;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (placeRowWord<Description, K>(writer, record, places, knownRefs, start, words, numberedLater), ...);
    }(std::make_index_sequence<std::size(Description)>());
    for (; numberedLater != 0; numberedLater &= numberedLater - 1) {
        const int word = std::countr_zero(numberedLater);
        storeU32(words + 4 * word, accessorRef(writer, record[places.layout[word]].text()));
    }
}

// Writes `record` as `layout` lays it out, into the room of the whole
// record (the record's size is its layout's).
template <const auto& Description, typename Field>
void writeRecord(SceneWriter& writer, std::span<const Field> layout, RecordValues<Field>& record)
{
    const RecordPlaces<Field>& places = placesOf(writer.recordPlaces, layout);
    const std::uint32_t start = writer.buffer.offset();
    writeRecordWords<Description>(writer, places, record, writer.buffer.appendRoom(recordSize(layout)), start);
}

// The values of a record: the record itself, or of a record with lists
// beside its values, its fields.
template <typename Field>
RecordValues<Field>& recordValuesOf(RecordValues<Field>& record)
{
    return record;
}
template <typename Item>
auto& recordValuesOf(Item& item)
{
    return item.fields;
}

// Writes the records of a list one after the other, as writeRecord writes
// each, into one room for all of them. Inlined where it is called: each
// kind of list is written from one or two places, most of them loops over
// the blocks of every entry, and a call per list (tens of thousands of
// short lists in a large scene) saved and restored the registers that the
// walk of the rows needs.
template <const auto& Description, typename Field, typename Item>
[[gnu::always_inline]] inline void writeRecords(SceneWriter& writer, std::span<const Field> layout, List<Item>& items)
{
    if (items.empty()) return;
    const RecordPlaces<Field>& places = placesOf(writer.recordPlaces, layout);
    const std::uint32_t size = recordSize(layout);
    std::uint32_t start = writer.buffer.offset();
    std::uint8_t* words = writer.buffer.appendRoom(std::size_t{size} * items.size());
    for (Item& item : items) {
        writeRecordWords<Description>(writer, places, recordValuesOf(item), words, start);
        words += size;
        start += size;
    }
}
