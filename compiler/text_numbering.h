#pragma once

// Numbers distinct texts 0, 1, 2, ... in the order in which they are first
// met, comparing them byte for byte. Used for the accessor name table, the
// FIFA06 layer and variable name tables, for finding scene entries by name,
// and by the reader to keep one copy of each distinct accessor text.
//
// Each distinct text is copied once, when it is first met, into a pool of
// the numbering's own, side by side with the others: a lookup compares with
// that copy, not with a text far away in a large document. A lookup costs
// one hash of the text on average, so numbering n texts is linear in their
// total length; the table takes about 64 bytes per distinct text besides the
// copies. The table and the copies lie in the memory the numbering is given.

#include "common/same_bytes.h"
#include "compiler/text_hash.h"
#include "compiler/text_pool.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

// A text as a numbering holds it: its copy, and its number.
struct NumberedText {
    std::string_view copy;
    std::uint32_t number = 0;
};

class TextNumbering {
public:
    explicit TextNumbering(std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    // The number of `text`; a text not met before gets the next number.
    std::uint32_t numberOf(std::string_view text) { return entered(text).numberPlusOne - 1; }

    // The numbering's copy of `text` and its number, entered as numberOf
    // does: equal texts give one and the same view.
    NumberedText numbered(std::string_view text)
    {
        const Slot& slot = entered(text);
        return {{slot.copy, slot.size}, slot.numberPlusOne - 1};
    }

    // The number of `text` if it was entered.
    std::optional<std::uint32_t> find(std::string_view text) const
    {
        if (slots_.empty()) return std::nullopt;
        const Slot& slot = slots_[slotOf(text, textHashHalf(text, hashSeed_))];
        if (slot.numberPlusOne == 0) return std::nullopt;
        return slot.numberPlusOne - 1;
    }

    // The distinct texts, by number (views of the numbering's copies).
    const std::vector<std::string_view>& texts() const { return texts_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }

private:
    // A place of the open-addressing table. It holds all that a lookup needs
    // (the upper half of the text's hash, whose low bits chose the place and
    // whose other bits pass over most texts that merely share a place
    // without looking at their bytes, and where the copy lies), so a lookup
    // reads the place and the copy only, and growing hashes nothing again.
    struct Slot {
        const char* copy = nullptr;
        std::size_t size = 0;
        std::uint32_t hashHalf = 0;
        std::uint32_t numberPlusOne = 0;  // 0: the place is free
    };

    // The lookups are inline, and so is the way of a text met before, which
    // most texts of a document take: a hash, a place or two, one comparison
    // with the copy. A new text and a growing table take calls of their own.
    Slot& entered(std::string_view text)
    {
        // At most half of the slots are taken, so every probe ends at a free one.
        if (enterableBeforeGrowing_ == 0) grow();
        const std::uint32_t hashHalf = textHashHalf(text, hashSeed_);
        Slot& slot = slots_[slotOf(text, hashHalf)];
        if (slot.numberPlusOne != 0) return slot;
        return enteredNew(text, hashHalf, slot);
    }
    Slot& enteredNew(std::string_view text, std::uint32_t hashHalf, Slot& slot);  // into the free `slot`

    // Where `text` is or would go.
    std::size_t slotOf(std::string_view text, std::uint32_t hashHalf) const
    {
        const std::size_t mask = slotMask_;
        std::size_t index = hashHalf & mask;
        for (;; index = (index + 1) & mask) {
            const Slot& slot = slots_[index];
            if (slot.numberPlusOne == 0) return index;
            if (slot.hashHalf == hashHalf && slot.size == text.size() &&
                sameBytes(slot.copy, text.data(), text.size())) {
                return index;
            }
        }
    }
    void grow();

    std::uint64_t hashSeed_;
    TextPool copies_;
    std::vector<std::string_view> texts_;  // by number; a small index of its own
    std::pmr::vector<Slot> slots_;
    // Kept beside the table, so that a lookup need not work them out from
    // its size: the table's size less one (its sizes are powers of two),
    // and how many texts can be entered before it grows, so that at most
    // half of its places are taken.
    std::size_t slotMask_ = 0;
    std::size_t enterableBeforeGrowing_ = 0;
};
