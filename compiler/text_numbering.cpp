#include "compiler/text_numbering.h"

#include "common/same_bytes.h"

#include <cstring>
#include <random>

namespace {

std::uint64_t loadWord(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint32_t loadHalfWord(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The last bytes of a text that does not end on a multiple of eight, as one
// word, read without reaching past the text: a text of eight bytes or more
// gives its last eight (overlapping the words already taken), a shorter one
// is put together from at most two overlapping loads.
std::uint64_t tailWord(const char* text, std::size_t size)
{
    if (size >= 8) return loadWord(text + size - 8);
    if (size >= 4) return loadHalfWord(text) | (std::uint64_t{loadHalfWord(text + size - 4)} << 32);
    const auto byte = [text](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(text[k])}; };
    return byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16);
}

// Chosen afresh for every run, so that a document cannot be made of texts
// that all fall into one slot and turn the numbering quadratic; chosen when
// the first numbering is made, not before the program starts.
std::uint64_t hashSeed()
{
    static const std::uint64_t seed = [] {
        std::random_device source;
        return (std::uint64_t{source()} << 32) | source();
    }();
    return seed;
}

// A cheap hash of a short text, eight bytes at a time, mixed well in its
// upper 32 bits, which choose the slot and are kept beside the number (the
// last multiplication carries every bit up into them). The length is mixed in first, so texts whose words overlap
// differently do not meet by construction.
[[gnu::always_inline]] inline std::uint64_t hashOf(std::string_view text, std::uint64_t seed)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = ((size + 1) ^ seed) * kMultiplier;
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8) {
        hash = (hash ^ loadWord(bytes + k)) * kMultiplier;
        hash ^= hash >> 32;
    }
    if (k < size) hash = (hash ^ tailWord(bytes, size)) * kMultiplier;
    hash ^= hash >> 29;
    return hash * 0xBF58476D1CE4E5B9u;
}

std::uint32_t upperHalf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

TextNumbering::TextNumbering(std::pmr::memory_resource* memory)
    : hashSeed_(hashSeed()), copies_(memory), slots_(memory)
{
}

// Inlined into the lookups, the only places that use it.
[[gnu::always_inline]] inline std::size_t TextNumbering::slotOf(std::string_view text, std::uint32_t hashHalf) const
{
    const std::size_t mask = slotMask_;
    std::size_t index = hashHalf & mask;
    for (;; index = (index + 1) & mask) {
        const Slot& slot = slots_[index];
        if (slot.numberPlusOne == 0) return index;
        if (slot.hashHalf == hashHalf && slot.size == text.size() && sameBytes(slot.copy, text.data(), text.size())) {
            return index;
        }
    }
}

std::optional<std::uint32_t> TextNumbering::find(std::string_view text) const
{
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[slotOf(text, upperHalf(hashOf(text, hashSeed_)))];
    if (slot.numberPlusOne == 0) return std::nullopt;
    return slot.numberPlusOne - 1;
}

TextNumbering::Slot& TextNumbering::entered(std::string_view text)
{
    // At most half of the slots are taken, so every probe ends at a free one.
    if (enterableBeforeGrowing_ == 0) grow();
    const std::uint32_t hashHalf = upperHalf(hashOf(text, hashSeed_));
    Slot& slot = slots_[slotOf(text, hashHalf)];
    if (slot.numberPlusOne != 0) return slot;
    return enteredNew(text, hashHalf, slot);
}

// Kept apart from the lookup, which most texts end in: that way is then
// short and saves nothing it does not use.
[[gnu::noinline]] TextNumbering::Slot& TextNumbering::enteredNew(std::string_view text, std::uint32_t hashHalf,
                                                                 Slot& slot)
{
    const std::string_view copy = copies_.kept(text);
    texts_.push_back(copy);
    --enterableBeforeGrowing_;
    slot = {copy.data(), copy.size(), hashHalf, static_cast<std::uint32_t>(texts_.size())};
    return slot;
}

void TextNumbering::grow()
{
    std::pmr::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size(), slots_.get_allocator());
    old.swap(slots_);
    slotMask_ = slots_.size() - 1;
    enterableBeforeGrowing_ = slots_.size() / 2 - texts_.size();
    // Each text goes to the first free place from the one its hash chooses:
    // the texts differ, so none needs comparing, and none is hashed again.
    const std::size_t mask = slotMask_;
    for (const Slot& slot : old) {
        if (slot.numberPlusOne == 0) continue;
        std::size_t index = slot.hashHalf & mask;
        while (slots_[index].numberPlusOne != 0) index = (index + 1) & mask;
        slots_[index] = slot;
    }
}
