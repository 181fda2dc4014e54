#pragma once

// The names of the accessor name table (every version but FIFA06), numbered
// 0, 1, 2, ... in the order in which they are first written.
//
// The reader gives each distinct accessor text of a document one number, so
// a text whose reader's number the writer meets for the first time is new
// to the table: it is appended without being looked up (enteredNew). Only
// a text without the reader's number (set by hand) has to be compared with
// the names before it (numberOf); from the first such text on, every name
// is entered into a numbering that compares texts.

#include "compiler/text_numbering.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class AccessorNameTable {
public:
    // The number of a text whose reader's number is met for the first time:
    // the next number, unless a text without the reader's number entered it
    // before.
    std::uint32_t enteredNew(std::string_view text)
    {
        if (byText_) return numberOf(text);
        texts_.push_back(text);
        return size() - 1;
    }

    // The number of `text`; a text not in the table gets the next number.
    std::uint32_t numberOf(std::string_view text)
    {
        if (!byText_) {
            byText_.emplace();
            for (std::string_view name : texts_) byText_->numberOf(name);
        }
        const std::uint32_t number = byText_->numberOf(text);
        if (number == size()) texts_.push_back(text);
        return number;
    }

    // The names, by number.
    const std::vector<std::string_view>& texts() const { return texts_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }

private:
    std::vector<std::string_view> texts_;
    std::optional<TextNumbering> byText_;
};
