#pragma once

#include <optional>
#include <span>
#include <string_view>

// The name among `candidates` that `word` is most likely a typo of, for a
// "did you mean" hint:
// - a candidate that differs from `word` only in letter case (ASCII A to Z);
// - otherwise the one candidate nearest to `word` within two edits, where an
//   edit inserts, removes or replaces one byte or swaps two adjacent bytes,
//   letter case not counted; the edits must also be fewer than half the
//   length of the longer of the two, so that a short word is not "near" a
//   short name it shares nothing with ("-ch" is not a typo of "-i").
// Empty when no candidate is that near, or when two candidates are equally
// near (a hint that could point either way is no help). A candidate equal to
// `word` is returned as well.
std::optional<std::string_view> nearMiss(std::string_view word, std::span<const std::string_view> candidates);

