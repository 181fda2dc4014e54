#include "view_memo.h"

#include <bit>

namespace {

// Views of neighbouring copies differ in a few low bits of their address;
// the multiplication spreads them over the upper bits, which choose the
// place.
std::uint64_t mixedView(const char* data, std::size_t size)
{
    const auto address = std::bit_cast<std::uintptr_t>(data);
    return (std::uint64_t{address} + size) * 0x9E3779B97F4A7C15u;
}

}  // namespace

ViewMemo::Place& ViewMemo::placeOf(std::string_view text)
{
    const std::size_t mask = places_.size() - 1;
    auto index = static_cast<std::size_t>(mixedView(text.data(), text.size()) >> placeShift_);
    // At most half of the places are taken, so every probe ends.
    while (places_[index].data != nullptr &&
           !(places_[index].data == text.data() && places_[index].size == text.size())) {
        index = (index + 1) & mask;
    }
    return places_[index];
}

void ViewMemo::grow()
{
    std::vector<Place> old(places_.empty() ? 1024 : 2 * places_.size());
    old.swap(places_);
    placeShift_ = 64 - static_cast<unsigned>(std::countr_zero(places_.size()));
    for (const Place& place : old) {
        if (place.data != nullptr) placeOf({place.data, place.size}) = place;
    }
}
