#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

// What one scene file holds, counted while its document is printed, so that
// a listing tells exactly the records the document would show: the records
// of each array by the name of the count that located it
// ("TexBlockCount"), the light configurations, and the names of the scene
// entries in their order. The names view the file's bytes.
struct SceneTally {
    std::map<std::string_view, std::uint64_t> recordsByCount;
    std::uint64_t lightConfigs = 0;
    std::vector<std::string_view> entryNames;
};
