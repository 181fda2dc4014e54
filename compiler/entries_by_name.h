#pragma once

// The scene entries that scene calls name, by name: for each name a call
// gives, the first entry of that name and how many entries have it. Only
// the called names are entered, so the table stays small however many
// entries the scene has. The reader tells with it what a call's name finds,
// the writer resolves each name to an entry's index.

#include "compiler/scene_model.h"
#include "compiler/text_numbering.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class EntriesByName {
public:
    struct Named {
        std::uint32_t firstIndex = 0;  // of the first entry of the name, when there is one
        std::size_t count = 0;         // entries of the name
    };

    // Enters a name that a call gives.
    void enterName(std::string_view name) { names_.numberOf(name); }

    // Finds the entries of every name entered, once all are.
    void findEntries(const List<SceneEntry>& entries);

    // The entries of a name that was entered.
    const Named& entriesNamed(std::string_view name) const { return named_[*names_.find(name)]; }

private:
    TextNumbering names_;
    std::vector<Named> named_;  // by the name's number
};
