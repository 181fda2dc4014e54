/*
 * Picks the candidate closest to a word by edit distance. A first pass returns the first candidate
 * that matches apart from letter case; failing that, a second scores each one from 0 to 2 edits,
 * or kTooFar. The lowest score wins unless it is shared.
 */
#include "common/near_miss.h"

#include "common/ascii.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kTooFar = 3;

// The edits between `a` and `b`, letter case not counted, or kTooFar when
// there are more than two.
int editsWithinTwo(std::string_view a, std::string_view b)
{
    const std::string x = toLower(a);
    const std::string y = toLower(b);
    const std::size_t lengthGap = x.size() > y.size() ? x.size() - y.size() : y.size() - x.size();
    // Each missing byte costs at least one insertion, so a gap of three already rules the pair out
    // without building the table.
    if (lengthGap >= kTooFar) return kTooFar;

    // Optimal string alignment distance, row by row; three rows suffice for
    // the swap of two adjacent bytes.
    std::vector<int> beforeLast(y.size() + 1), last(y.size() + 1), current(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        current[0] = static_cast<int>(i);
        int rowBest = current[0];
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int replace = last[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            int best = std::min({replace, last[j] + 1, current[j - 1] + 1});
            // A swap continues from two rows up and two columns back: "hlep" against "help" costs
            // 1 here, where two replacements would cost 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) best = std::min(best, beforeLast[j - 2] + 1);
            current[j] = best;
            rowBest = std::min(rowBest, best);
        }
        if (rowBest >= kTooFar) return kTooFar;  // no later row gets nearer
        std::swap(beforeLast, last);
        std::swap(last, current);
    }
    return std::min(last[y.size()], kTooFar);
}

}  // namespace

std::optional<std::string_view> nearMiss(std::string_view word, std::span<const std::string_view> candidates)
{
    const std::string lowered = toLower(word);
    for (std::string_view candidate : candidates) {
        if (toLower(candidate) == lowered) return candidate;
    }
    std::optional<std::string_view> nearest;
    int nearestEdits = kTooFar;
    bool tied = false;
    for (std::string_view candidate : candidates) {
        int edits = editsWithinTwo(word, candidate);
        // Two edits need a longer length of at least five: 2 * 2 < 5 passes, while 2 * 2 >= 4 is
        // refused.
        if (2 * static_cast<std::size_t>(edits) >= std::max(word.size(), candidate.size())) edits = kTooFar;
        if (edits < nearestEdits) {
            nearest = candidate;
            nearestEdits = edits;
            // A nearer candidate clears a tie among farther ones.
            tied = false;
        } else if (edits == nearestEdits && edits < kTooFar) {
            tied = true;
        }
    }
    if (tied) return std::nullopt;
    return nearest;
}
