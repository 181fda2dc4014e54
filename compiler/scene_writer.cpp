#include "compiler/scene_writer.h"

#include "compiler/value_syntax.h"

#include <algorithm>

namespace {

// The AccessorRef of a text that is not empty: `isNew` when the text is not
// in the accessor name table yet.
std::uint32_t accessorRefOf(SceneWriter& writer, std::string_view text, bool isNew)
{
    if (!hasAccessorNameTable(writer.version)) return accessorNumber(text);
    return isNew ? writer.accessorNames.enteredNew(text) : writer.accessorNames.numberOf(text);
}

}  // namespace

// A text set by hand (without the reader's number) is worked out each time,
// a numbered one once: when its number is met for the first time, its text
// is new to the name table.
std::uint32_t firstAccessorRef(SceneWriter& writer, const AccessorText& accessor)
{
    if (accessor.number() == AccessorText::kNoNumber) return accessorRefOf(writer, accessor.text(), false);
    std::vector<std::uint32_t>& refs = writer.accessorRefs;
    if (accessor.number() >= refs.size()) {
        refs.resize(std::max<std::size_t>(2 * refs.size(), accessor.number() + 1), SceneWriter::kNoAccessorRefYet);
    }
    std::uint32_t& ref = refs[accessor.number()];
    if (ref == SceneWriter::kNoAccessorRefYet) ref = accessorRefOf(writer, accessor.text(), true);
    return ref;
}
