#include "text_numbering.h"

#include <cstring>

namespace {

// A cheap hash of a short text, eight bytes at a time, mixed well in all
// 64 bits: the low bits choose the slot, the high ones are kept beside the
// number.
std::uint64_t hashOf(std::string_view text)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = text.size() * kMultiplier;
    const char* bytes = text.data();
    std::size_t left = text.size();
    for (; left >= 8; bytes += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        hash = (hash ^ word) * kMultiplier;
    }
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9u;
    return hash ^ (hash >> 32);
}

// A slot holds the upper half of the text's hash beside its number + 1, so
// that most texts that merely share a slot are passed over without looking
// at their bytes.
constexpr std::uint64_t slotFor(std::uint64_t hash, std::uint32_t number)
{
    return (hash & 0xFFFFFFFF00000000u) | (std::uint64_t{number} + 1);
}

constexpr std::uint32_t numberIn(std::uint64_t slot)
{
    return static_cast<std::uint32_t>(slot) - 1;
}

constexpr bool sameHashHalf(std::uint64_t slot, std::uint64_t hash)
{
    return ((slot ^ hash) & 0xFFFFFFFF00000000u) == 0;
}

}  // namespace

std::size_t TextNumbering::slotOf(std::string_view text, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0 && !(sameHashHalf(slots_[slot], hash) && texts_[numberIn(slots_[slot])] == text)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::optional<std::uint32_t> TextNumbering::find(std::string_view text) const
{
    if (slots_.empty()) return std::nullopt;
    const std::uint64_t slot = slots_[slotOf(text, hashOf(text))];
    if (slot == 0) return std::nullopt;
    return numberIn(slot);
}

std::uint32_t TextNumbering::numberOf(std::string_view text)
{
    // At most half of the slots are taken, so every probe ends at a free one.
    if (2 * (texts_.size() + 1) > slots_.size()) grow();
    const std::uint64_t hash = hashOf(text);
    std::uint64_t& slot = slots_[slotOf(text, hash)];
    if (slot != 0) return numberIn(slot);
    const auto number = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(text);
    slot = slotFor(hash, number);
    return number;
}

void TextNumbering::grow()
{
    slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), 0);
    for (std::uint32_t number = 0; number < texts_.size(); ++number) {
        const std::uint64_t hash = hashOf(texts_[number]);
        slots_[slotOf(texts_[number], hash)] = slotFor(hash, number);
    }
}
