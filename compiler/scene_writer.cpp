#include "scene_writer.h"

#include "value_syntax.h"

void writeAccessor(SceneWriter& writer, std::string_view accessorText)
{
    if (accessorText.empty()) {
        writer.buffer.writeU32(kNoAccessor);
        return;
    }
    writer.buffer.writeU32(writer.accessorRefs.memoised(accessorText, [&writer](std::string_view text) {
        return hasAccessorNameTable(writer.version) ? writer.accessorNames.numberOf(text) : accessorNumber(text);
    }));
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
