// The entries that called names find: the first entry of each name and how
// many have it, among entries whose names share their length, first byte
// and last bytes with a called name (which only the whole name tells
// apart) or differ from it only there, names of fewer than four bytes, and
// the empty name.

#include "compiler/entries_by_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kEntryNames[] = {
    "advert_back_96",   // 0
    "advert_fack_96",   // 1: as 0 but in the middle
    "advert_back_610",  // 2
    "advert_back_96",   // 3: 0 again
    "a",                // 4
    "ab",               // 5
    "abc",              // 6
    "abd",              // 7
    "",                 // 8
    "bdvert_back_96",   // 9: as 0 but the first byte
    "abc",              // 10: 6 again
    "x_1",              // 11
};

struct Case {
    std::string_view called;
    std::size_t count;
    std::uint32_t firstIndex;  // when count is not 0
};

constexpr Case kCases[] = {
    {"advert_back_96", 2, 0},
    {"advert_fack_96", 1, 1},
    {"advert_cack_96", 0, 0},  // the length, first and last bytes of 0 and 1
    {"advert_back_610", 1, 2},
    {"advert_back_611", 0, 0},
    {"bdvert_back_96", 1, 9},
    {"a", 1, 4},
    {"ab", 1, 5},
    {"abc", 2, 6},
    {"abd", 1, 7},
    {"abe", 0, 0},
    {"", 1, 8},
    {"x_1", 1, 11},
    {"x_2", 0, 0},
    {"y", 0, 0},
};

TEST(EntriesByName, CalledNamesFindTheirEntries)
{
    List<SceneEntry> entries;
    for (const std::string_view name : kEntryNames) {
        SceneEntry& entry = entries.emplace_back();
        entry.fields[EntryField::NameOffset].setText(AccessorText(name));
    }
    EntriesByName byName;
    for (const Case& c : kCases) byName.enterName(c.called);
    byName.findEntries(entries);
    for (const Case& c : kCases) {
        const EntriesByName::Named& named = byName.entriesNamed(c.called);
        EXPECT_EQ(named.count, c.count) << "\"" << c.called << "\"";
        if (c.count != 0) {
            EXPECT_EQ(named.firstIndex, c.firstIndex) << "\"" << c.called << "\"";
        }
    }
}

// Many called names, each of them the name of every third entry of a
// thousand: the other entries' names differ from them in their last
// bytes only.
TEST(EntriesByName, EveryThirdOfManyEntriesIsCalled)
{
    std::vector<std::string> names;
    for (int k = 0; k < 1000; ++k) names.push_back("entry_" + std::to_string(k));
    List<SceneEntry> entries;
    for (const std::string& name : names) {
        entries.emplace_back().fields[EntryField::NameOffset].setText(AccessorText(name));
    }
    EntriesByName byName;
    for (std::size_t k = 0; k < names.size(); k += 3) byName.enterName(names[k]);
    byName.enterName("entry_1000");
    byName.findEntries(entries);
    for (std::size_t k = 0; k < names.size(); k += 3) {
        const EntriesByName::Named& named = byName.entriesNamed(names[k]);
        EXPECT_EQ(named.count, 1u) << names[k];
        EXPECT_EQ(named.firstIndex, k) << names[k];
    }
    EXPECT_EQ(byName.entriesNamed("entry_1000").count, 0u);
}

}  // namespace
