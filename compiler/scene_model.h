#pragma once

// The compiler's in-memory form of one XML scene document: one record per
// element of the document, every value already converted to its type, in
// document order. Nothing is resolved here: accessor texts, FIFA06 layer and
// variable names, TargetEntry references, "(null)" name formats, tags and
// "list" variable types stay texts until the scene is written.
//
// Lifetime of the texts: every text is a std::string_view into the copies
// the reader made of the document's texts (LoadedScene,
// read_scene_document.h), which live as long as the model. A model built by
// hand (in a test, say) may view any storage that outlives it.
//
// An accessor text (AccessorText) also carries the number the reader gave
// its text when it kept one copy of each distinct accessor text, so that the
// writer finds the AccessorRef of a text it met before by that number alone.
// The numbers of one model come from one numbering. A text set by hand has
// no number; the writer then looks its text up.
//
// The ...Slot fields are file offsets at which the writer left a zero word
// for a pointer it fills in later. The reader leaves them at 0; only the
// writer sets and reads them.
//
// Lists are List<T> (model_list.h), one pointer each: the reader makes
// every list of a model once, at its final size, in the memory of its
// document; a list grown by hand takes its items from the heap.
//
// All records are plain aggregates: a default record has empty texts, zero
// numbers, false flags, empty lists and zero slots. Every field has a
// default, so a designated initializer names only the fields it sets.

#include "common/conversion_failure.h"
#include "compiler/model_list.h"
#include "compiler/optional_record.h"
#include "scene/record_descriptions.h"
#include "scene/records.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>

// Sixteen bytes, as many as a plain view, for the hundreds of thousands of
// accessors of a large model: the size is held in 32 bits. A text of 4 GiB
// or more cannot be an accessor (ConversionFailure): a name table holding
// it would pass the file's 4 GiB.
class AccessorText {
public:
    static constexpr std::uint32_t kNoNumber = 0xFFFFFFFF;

    AccessorText() = default;
    AccessorText(std::string_view text, std::uint32_t number = kNoNumber)
        : data_(text.data()), size_(sizeFor(text)), number_(number)
    {
    }
    AccessorText(const char* text) : AccessorText(std::string_view(text)) {}

    // The text of `size` bytes at `data` that an accessor text had before,
    // and so below 4 GiB, with its number: as a FieldValue keeps it.
    static AccessorText keptBefore(const char* data, std::uint32_t size, std::uint32_t number)
    {
        AccessorText accessor;
        accessor.data_ = data;
        accessor.size_ = size;
        accessor.number_ = number;
        return accessor;
    }

    std::string_view text() const { return {data_, size_}; }
    std::uint32_t number() const { return number_; }  // the reader's number of the text, or kNoNumber
    bool empty() const { return size_ == 0; }  // the null accessor
    operator std::string_view() const { return text(); }

    // Accessors are equal when their texts are.
    friend bool operator==(const AccessorText& accessor, std::string_view text) { return accessor.text() == text; }

private:
    static std::uint32_t sizeFor(std::string_view text)
    {
        if (text.size() >= kNoNumber) throw ConversionFailure("an accessor text of 4 GiB or more");
        return static_cast<std::uint32_t>(text.size());
    }

    const char* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t number_ = kNoNumber;
};

// The value of a field of a record that the document shows as a text, in
// sixteen bytes: the text (of an accessor, a name, a tag or a type) and one
// word, which is the reader's number of an accessor's text, the slot the
// writer left for a string's offset, or the index an entry reference
// resolved to. A field that holds a number, a count or the slot of a list
// keeps a word alone (RecordValues).
struct FieldValue {
    const char* textData = nullptr;
    std::uint32_t textSize = 0;
    std::uint32_t word = 0;

    // The text; of an accessor with the reader's number of it. Its size was
    // that of an accessor text (setText).
    AccessorText text() const { return AccessorText::keptBefore(textData, textSize, word); }
    void setText(const AccessorText& text)
    {
        textData = text.text().data();
        textSize = static_cast<std::uint32_t>(text.text().size());
        word = text.number();
    }
};

static_assert(sizeof(FieldValue) == 16);

// Whether the value of a field of kind `kind` is a text (with its word: an
// accessor's number, a string's slot, a resolved index) or a word alone (a
// number, a count, the slot of a list or of a record of its own).
constexpr bool holdsText(ValueKind kind)
{
    return kind == ValueKind::Accessor || kind == ValueKind::Tag || kind == ValueKind::VariableType ||
           kind == ValueKind::Offset || kind == ValueKind::NameReference || kind == ValueKind::EntryReference;
}

// Where a record's values lie, by field: among its texts or its words, as
// its description says of each field's kind.
template <typename Field>
struct ValuePlaces {
    std::array<std::uint8_t, static_cast<std::size_t>(Field::FieldCount)> index{};
    std::array<bool, static_cast<std::size_t>(Field::FieldCount)> text{};
    std::size_t texts = 0;
    std::size_t words = 0;
};

template <typename Field>
constexpr ValuePlaces<Field> valuePlacesOf(std::span<const FieldRow<Field>> description)
{
    ValuePlaces<Field> places;
    for (const FieldRow<Field>& row : description) {
        const std::size_t field = static_cast<std::size_t>(row.field);
        if (field == 0) continue;  // the reserved words have no value
        places.text[field] = holdsText(row.kind);
        places.index[field] = static_cast<std::uint8_t>(places.text[field] ? places.texts++ : places.words++);
    }
    return places;
}

// The words of a record that has none take no room.
struct NoWords {
    std::uint32_t& operator[](std::size_t) { throw std::logic_error("a record without words"); }
};

// The values of a record by field, for the kinds of record whose
// description holds every field they have: a text and its word (a
// FieldValue, sixteen bytes) for a field that shows a text, a word alone
// for the others, so that a record takes the room its values need. A
// record's reserved words (field 0 of every record, record_description.h)
// have no value.

template <typename Field>
struct RecordValues {
    static constexpr ValuePlaces<Field> kPlaces = valuePlacesOf<Field>(descriptionOf<Field>());

    std::array<FieldValue, kPlaces.texts> texts{};
    [[no_unique_address]] std::conditional_t<kPlaces.words == 0, NoWords, std::array<std::uint32_t, kPlaces.words>>
        words{};

    // The value of a field that shows a text.
    FieldValue& operator[](Field field) { return texts[textIndex(field)]; }
    const FieldValue& operator[](Field field) const { return texts[textIndex(field)]; }

    // The word of any field: of a text, its word.
    std::uint32_t& word(Field field)
    {
        const std::size_t k = static_cast<std::size_t>(field);
        return kPlaces.text[k] ? texts[kPlaces.index[k]].word : words[kPlaces.index[k]];
    }
    std::uint32_t word(Field field) const { return const_cast<RecordValues&>(*this).word(field); }

private:
    static std::size_t textIndex(Field field)
    {
        const std::size_t k = static_cast<std::size_t>(field);
        if (!kPlaces.text[k]) throw std::logic_error("the value of a field that holds no text, taken as a text");
        return kPlaces.index[k];
    }
};

using FormatArgument = RecordValues<FormatArgumentField>;
using TextureAssignment = RecordValues<AssignmentField>;
using UnknownEntry = RecordValues<UnknownEntryField>;  // its tag verbatim, cut to four bytes when written

// A record with lists keeps its values by field, as RecordValues, and each
// list beside them; the value of a list's count is the number of its items
// (the reader sets it as it reads the list), the word of the list's offset
// the slot of the offset.
struct Texture {
    RecordValues<TextureField> fields{};  // its NameFormat verbatim; "(null)" in any case means no name
    List<FormatArgument> FormatArguments{};
};

struct TexBlock {
    RecordValues<TexBlockField> fields{};  // its Name verbatim
    List<Texture> Textures{};
    List<TextureAssignment> TextureAssignments{};
};

using LightConfig = RecordValues<LightConfigField>;

using LayerOption = RecordValues<LayerOptionField>;  // its name's slot not used in FIFA06, whose names go to a shared table

using Variable = RecordValues<VariableField>;  // its name's slot not used in FIFA06, whose names go to a shared table

// Its light configuration, the record behind its LightConfigOffset (FIFA2003
// only), is beside its lists, when it has one; the word of that offset is
// the offset's slot.
struct ModelBlock {
    RecordValues<ModelBlockField> fields{};  // its NameFormat verbatim; "(null)" in any case means no name
    List<FormatArgument> FormatArguments{};
    List<LayerOption> LayerOptions{};
    List<Variable> Variables{};
    OptionalRecord<::LightConfig> LightConfig{};  // the member is named after its element
};

// Its Name (what SceneCall/TargetEntry names) and PoolName (FIFA2005 and
// later only) verbatim; the words of its bounding sphere as the record
// holds them, its HasBounds 1 when it has one.
struct SceneEntry {
    RecordValues<EntryField> fields{};
    List<TexBlock> TexBlocks{};
    List<ModelBlock> ModelBlocks{};
};

// A call of a scene entry or of an accessor: its CallKind's text is the
// TargetEntry verbatim, a call of an entry when not empty (the word of
// CallKind is then where the writer resolved it to), and its CallTarget's
// the CallbackAccessor, of a call that has no TargetEntry.
using SceneCall = RecordValues<SceneCallField>;

using DebugEntry = RecordValues<DebugEntryField>;  // its VarType verbatim; a "list" type is rewritten when written

struct SceneModel {
    std::uint32_t NumRenderSlots = 0;
    List<SceneEntry> SceneEntries{};
    List<SceneCall> SceneCalls{};
    List<DebugEntry> DebugEntries{};
    List<UnknownEntry> UnknownEntries{};  // stored by CL0405 only
};
