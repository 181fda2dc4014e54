#include "closest_name.h"

#include "ascii.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMostEdits = 2;

// The edits between `a` and `b` (optimal string alignment), or more than
// kMostEdits when they are further apart.
std::size_t editsBetween(std::string_view a, std::string_view b)
{
    const std::size_t lengthGap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (lengthGap > kMostEdits) return kMostEdits + 1;
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> rows(3 * width);  // the rows i - 2, i - 1 and i
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return rows[(i % 3) * width + j]; };
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        at(i, 0) = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1);
            std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, at(i - 2, j - 2) + 1);
            at(i, j) = best;
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::optional<std::string_view> closestName(std::string_view typed, std::span<const std::string_view> candidates)
{
    const std::string lowered = toLower(typed);
    std::optional<std::string_view> closest;
    std::size_t closestEdits = kMostEdits + 1;
    for (const std::string_view candidate : candidates) {
        if (candidate == typed) return std::nullopt;
        const std::size_t edits = editsBetween(lowered, toLower(candidate));
        if (edits < closestEdits) {
            closest = candidate;
            closestEdits = edits;
        }
    }
    return closest;
}
