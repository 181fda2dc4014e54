#pragma once

// Where the words of a record's fields lie in one layout, worked out once
// for the layout and kept by the writer, so that the record writer can
// work out each row's word in the order of the description and store it
// at its place: where the word of each field lies in the record, and the
// words that are reserved (the one field a layout may hold several times).
// A place is kept as the word's byte offset in the record, which is what a
// store needs: no multiplication per word.

#include "scene/record_description.h"
#include "scene/records.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <tuple>

template <typename Field>
struct RecordPlaces {
    static constexpr std::uint8_t kAbsent = 0xFF;
    // Records of more words than a mask of words holds (the record writer
    // keeps one) are not laid out so.
    static constexpr std::size_t kMostWords = 64;

    std::span<const Field> layout{};
    // By field: the byte offset of its word in the record (at most 4 * 63);
    // kAbsent when the layout has none.
    std::array<std::uint8_t, fieldCountOf<Field>()> placeOf{};
    // The byte offsets of the reserved words, the first reservedCount.
    std::array<std::uint8_t, kMostWords> reservedPlaces{};
    std::uint8_t reservedCount = 0;

    RecordPlaces() { placeOf.fill(kAbsent); }

    explicit RecordPlaces(std::span<const Field> recordLayout) : RecordPlaces()
    {
        if (recordLayout.size() > kMostWords) throw std::logic_error("a record layout of more than 64 words");
        layout = recordLayout;
        for (std::size_t k = 0; k < recordLayout.size(); ++k) {
            const Field field = recordLayout[k];
            if (field == Field{}) {
                reservedPlaces[reservedCount++] = static_cast<std::uint8_t>(4 * k);
                continue;
            }
            std::uint8_t& place = placeOf[static_cast<std::size_t>(field)];
            if (place != kAbsent) throw std::logic_error("a record layout holds a field twice");
            place = static_cast<std::uint8_t>(4 * k);
        }
    }

    bool isFor(std::span<const Field> recordLayout) const
    {
        return layout.data() == recordLayout.data() && layout.size() == recordLayout.size();
    }
};

// The places of the last layout the writer wrote a record of each kind in.
using RecordPlacesOfEachKind =
    std::tuple<RecordPlaces<HeaderField>, RecordPlaces<EntryField>, RecordPlaces<TexBlockField>,
               RecordPlaces<TextureField>, RecordPlaces<FormatArgumentField>, RecordPlaces<AssignmentField>,
               RecordPlaces<ModelBlockField>, RecordPlaces<LayerOptionField>, RecordPlaces<VariableField>,
               RecordPlaces<LightConfigField>, RecordPlaces<SceneCallField>, RecordPlaces<DebugEntryField>,
               RecordPlaces<UnknownEntryField>>;

template <typename Field>
[[gnu::noinline]] void workOutPlaces(RecordPlaces<Field>& places, std::span<const Field> layout)
{
    places = RecordPlaces<Field>(layout);
}

// The places of `layout` among those the writer keeps: worked out again only
// when the layout is another than last time (out of line, as that is rare).
template <typename Field>
const RecordPlaces<Field>& placesOf(RecordPlacesOfEachKind& kept, std::span<const Field> layout)
{
    RecordPlaces<Field>& places = std::get<RecordPlaces<Field>>(kept);
    if (!places.isFor(layout)) workOutPlaces(places, layout);
    return places;
}
