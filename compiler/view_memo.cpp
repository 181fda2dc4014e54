#include "view_memo.h"

#include <bit>

namespace {

constexpr unsigned kPlaceBits = 13;  // 8192 places of 24 bytes

}  // namespace

ViewMemo::Entry& memoPlace(ViewMemo& memo, std::string_view text)
{
    if (memo.entries.empty()) memo.entries.resize(std::size_t{1} << kPlaceBits);
    // Views of neighbouring copies differ in a few low bits; the
    // multiplication spreads them over the upper bits taken.
    const auto address = std::bit_cast<std::uintptr_t>(text.data());
    const std::uint64_t mixed = (std::uint64_t{address} + text.size()) * 0x9E3779B97F4A7C15u;
    return memo.entries[static_cast<std::size_t>(mixed >> (64 - kPlaceBits))];
}
