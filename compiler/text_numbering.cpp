#include "compiler/text_numbering.h"

#include <random>

namespace {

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

}  // namespace

TextNumbering::TextNumbering(std::pmr::memory_resource* memory)
    : hashSeed_(hashSeed()), copies_(memory), slots_(memory)
{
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
