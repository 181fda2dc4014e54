/*
 * Counts, for names entered beforehand, the scene entries that bear them and notes where the first
 * one stands.
 */
#include "compiler/entries_by_name.h"

#include <optional>
#include <string_view>

void EntriesByName::findEntries(const List<SceneEntry>& entries)
{
    // A fresh table leaves a name without entries at count zero.
    named_.assign(names_.size(), Named{});
    for (std::uint32_t index = 0; index < entries.size(); ++index) {
        const std::string_view name = entries[index].fields[EntryField::NameOffset].text();
        if (!mayBeEntered(name)) continue;
        const std::optional<std::uint32_t> number = names_.find(name);
        if (!number) continue;
        Named& named = named_[*number];
        if (named.count++ == 0) named.firstIndex = index;
    }
}
