#include "compiler/scene_writer.h"

#include "compiler/value_syntax.h"

#include <algorithm>

namespace {

// The AccessorRef of a text that is not empty.
std::uint32_t accessorRefOf(SceneWriter& writer, std::string_view text)
{
    return hasAccessorNameTable(writer.version) ? writer.accessorNames.numberOf(text) : accessorNumber(text);
}

}  // namespace

// A text set by hand (without the reader's number) is worked out each time,
// a numbered one once.
std::uint32_t firstAccessorRef(SceneWriter& writer, const AccessorText& accessor)
{
    if (accessor.number() == AccessorText::kNoNumber) return accessorRefOf(writer, accessor.text());
    std::vector<std::uint32_t>& refs = writer.accessorRefs;
    if (accessor.number() >= refs.size()) {
        refs.resize(std::max<std::size_t>(2 * refs.size(), accessor.number() + 1), SceneWriter::kNoAccessorRefYet);
    }
    std::uint32_t& ref = refs[accessor.number()];
    if (ref == SceneWriter::kNoAccessorRefYet) ref = accessorRefOf(writer, accessor.text());
    return ref;
}
