#pragma once

// A memo of one 32-bit value per text, found by where the text lies and how
// long it is rather than by its bytes: a text met again as the same view is
// answered without reading it. Texts read from one document share one view
// per distinct text (SceneDocument), so after the first use of each text
// every lookup is answered here; other texts are merely looked up the long
// way once per view.
//
// The memo is an open-addressing table that keeps every view it was given:
// it takes about 48 bytes per distinct view. A remembered view must keep
// its bytes while the memo lives.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ViewMemo {
public:
    // The value remembered for exactly the view `text`, or else
    // `compute(text)`, then remembered. `compute` must give the same value
    // for the same bytes.
    template <typename Compute>
    std::uint32_t memoised(std::string_view text, Compute compute)
    {
        if (text.data() == nullptr) return compute(text);  // an empty view of nothing has no place
        if (2 * (used_ + 1) > places_.size()) grow();
        Place& place = placeOf(text);
        if (place.data == nullptr) {
            place = {text.data(), text.size(), compute(text)};
            ++used_;
        }
        return place.value;
    }

    std::size_t size() const { return used_; }

private:
    struct Place {
        const char* data = nullptr;  // nullptr: the place is free
        std::size_t size = 0;
        std::uint32_t value = 0;
    };

    Place& placeOf(std::string_view text);  // where `text` is or would go
    void grow();

    std::vector<Place> places_;  // a power of two of them
    unsigned placeShift_ = 64;   // 64 - log2(places_.size()): the hash's upper bits choose the place
    std::size_t used_ = 0;
};
