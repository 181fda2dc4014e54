#include "compiler/scene_writer.h"

#include "compiler/value_syntax.h"

#include <algorithm>

namespace {

// The AccessorRef of a text that is not empty.
std::uint32_t accessorRefOf(SceneWriter& writer, std::string_view text)
{
    return hasAccessorNameTable(writer.version) ? writer.accessorNames.numberOf(text) : accessorNumber(text);
}

// Stands for a text not met yet. A text whose AccessorRef is that too (a
// FIFA06 "-1") is merely worked out again each time.
constexpr std::uint32_t kNoAccessorRefYet = kNoAccessor;

}  // namespace

namespace {

// The AccessorRef of an accessor whose text has none yet: a text set by hand
// (without the reader's number) is worked out each time, a numbered one
// once.
[[gnu::noinline]] std::uint32_t firstAccessorRef(SceneWriter& writer, const AccessorText& accessor)
{
    if (accessor.number() == AccessorText::kNoNumber) return accessorRefOf(writer, accessor.text());
    std::vector<std::uint32_t>& refs = writer.accessorRefs;
    if (accessor.number() >= refs.size()) refs.resize(std::max<std::size_t>(2 * refs.size(), accessor.number() + 1), kNoAccessorRefYet);
    std::uint32_t& ref = refs[accessor.number()];
    if (ref == kNoAccessorRefYet) ref = accessorRefOf(writer, accessor.text());
    return ref;
}

}  // namespace

void writeAccessor(SceneWriter& writer, const AccessorText& accessor)
{
    if (accessor.empty()) {
        writer.buffer.writeU32(kNoAccessor);
        return;
    }
    const std::vector<std::uint32_t>& refs = writer.accessorRefs;
    const std::uint32_t number = accessor.number();
    if (number < refs.size() && refs[number] != kNoAccessorRefYet) {
        writer.buffer.writeU32(refs[number]);
        return;
    }
    writer.buffer.writeU32(firstAccessorRef(writer, accessor));
}

void patchHere(BinaryBuffer& buffer, std::uint32_t slot)
{
    buffer.patchU32(slot, buffer.offset());
}

void placePaddedString(BinaryBuffer& buffer, std::uint32_t slot, std::string_view text)
{
    patchHere(buffer, slot);
    buffer.writeString(text);
    buffer.alignTo4();
}
