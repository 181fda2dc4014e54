#pragma once

// The scene entries that scene calls name, by name: for each name a call
// gives, the first entry of that name and how many entries have it. Only
// the called names are entered, so the table stays small however many
// entries the scene has. The reader tells with it what a call's name finds,
// the writer resolves each name to an entry's index.

#include "compiler/scene_model.h"
#include "compiler/text_numbering.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class EntriesByName {
public:
    struct Named {
        std::uint32_t firstIndex = 0;  // of the first entry of the name, when there is one
        std::size_t count = 0;         // entries of the name
    };

    // Enters a name that a call gives.
    void enterName(std::string_view name)
    {
        const std::size_t kind = kindOf(name);
        enteredKinds_[kind / 64] |= std::uint64_t{1} << (kind % 64);
        names_.numberOf(name);
    }

    // Finds the entries of every name entered, once all are.
    void findEntries(const List<SceneEntry>& entries);

    // The entries of a name that was entered.
    const Named& entriesNamed(std::string_view name) const { return named_[*names_.find(name)]; }

private:
    // Names fall into kKinds kinds by their length, their first byte and
    // their last four (where names differ most, as in "advert_back_96"
    // against "advert_back_610"), and a bit of each kind says whether an
    // entered name is of it. Most entries are called by no call, and most of
    // them have a name of a kind no called name has: the bit tells them
    // apart for a few instructions, without hashing the whole name to look
    // it up.
    static constexpr std::size_t kKinds = 8192;
    static std::size_t kindOf(std::string_view name)
    {
        const std::size_t size = name.size();
        if (size == 0) return 0;
        const auto byte = [&](std::size_t k) { return std::uint32_t{static_cast<unsigned char>(name[k])}; };
        std::uint32_t tail = 0;
        if (size >= 4) {
            std::memcpy(&tail, name.data() + size - 4, 4);
        } else {
            tail = byte(size / 2) | byte(size - 1) << 8;
        }
        const std::uint64_t key = std::uint64_t{tail} << 32 | (size & 0xFFFFFF) << 8 | byte(0);
        const std::uint64_t mixed = key * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(mixed >> 51);  // the top 13 bits: one of kKinds
    }
    bool mayBeEntered(std::string_view name) const
    {
        const std::size_t kind = kindOf(name);
        return (enteredKinds_[kind / 64] >> (kind % 64) & 1) != 0;
    }

    std::array<std::uint64_t, kKinds / 64> enteredKinds_{};
    TextNumbering names_;
    std::vector<Named> named_;  // by the name's number
};
