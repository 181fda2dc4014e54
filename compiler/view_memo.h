#pragma once

// A small memo of one 32-bit value per text, found by where the text lies
// and how long it is rather than by its bytes: a text met again as the
// same view is answered without reading it. Texts read from one document
// share one view per distinct text (SceneDocument), so the memo answers
// nearly every lookup; other texts are merely looked up the long way.
//
// The memo is direct-mapped: each view has one place, and a view that
// takes a place forgets the one that was there. A remembered view must
// keep its bytes while the memo lives.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct ViewMemo {
    struct Entry {
        const char* data = nullptr;  // nullptr: the place is free
        std::size_t size = 0;
        std::uint32_t value = 0;
    };
    std::vector<Entry> entries;  // made on first use
};

// The place of `text` in `memo`, made on first use.
ViewMemo::Entry& memoPlace(ViewMemo& memo, std::string_view text);

// The value remembered for exactly the view `text`, or else
// `compute(text)`, then remembered. `compute` must give the same value
// for the same bytes.
template <typename Compute>
std::uint32_t memoised(ViewMemo& memo, std::string_view text, Compute compute)
{
    ViewMemo::Entry& place = memoPlace(memo, text);
    if (place.data != nullptr && place.data == text.data() && place.size == text.size()) return place.value;
    const std::uint32_t value = compute(text);
    place = {text.data(), text.size(), value};
    return value;
}
