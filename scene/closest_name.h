#pragma once

#include <optional>
#include <span>
#include <string_view>

// The candidate that `typed` most likely stands for, for a "did you mean"
// hint: the nearest one within two edits, letter case aside (an edit
// inserts, removes or replaces one byte, or swaps two neighbours), so a
// candidate that differs only in letter case is the nearest. None when no
// candidate is that close or `typed` is one of them; the first of equally
// near ones.
std::optional<std::string_view> closestName(std::string_view typed, std::span<const std::string_view> candidates);
