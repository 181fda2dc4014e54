/*
 * Prints an accessor reference as element text, as a trailing address comment, or as a whole line
 * that joins both. The version decides which part carries information: a name from the table, or a
 * number with its address.
 */
#include "decompiler/accessor_text.h"

#include "decompiler/number_text.h"
#include "decompiler/xml_escape.h"

void putAccessorText(const Decompilation& scene, std::uint32_t ref)
{
    // Tested first, since the branches below would print this value as a number or count it as
    // unresolved.
    if (ref == kNoAccessor) {
        scene.out.put("NULL");
    } else if (!hasAccessorNameTable(scene.version)) {
        // The cast makes large words negative: 0xFFFFFFF0 prints as -16.
        putDecimal(scene.out, static_cast<std::int32_t>(ref));
    } else if (ref < scene.accessorNames.size()) {
        putEscapedAccessorName(scene.out, scene.accessorNames.name(scene.file, ref));
    } else {
        ++scene.findings.unresolvedAccessors;
        scene.out.put(kUnresolvedAccessorMarker);
    }
}

void putAccessorComment(const Decompilation& scene, std::uint32_t ref)
{
    if (scene.version != SceneVersion::FIFA06 || scene.module.BaseAddress == 0 || ref == kNoAccessor) return;
    scene.out.put(" <!-- ");
    if (!scene.module.ModuleName.empty()) {
        scene.out.put(scene.module.ModuleName);
        scene.out.put(' ');
    }
    scene.out.put('@');
    // Four bytes per reference: base 0x00940030 and reference 3 give 0x0094003C.
    putUpperHex(scene.out, scene.module.BaseAddress + 4 * ref);  // wraps modulo 2^32
    scene.out.put(" -->");
}

void putAccessorLine(const Decompilation& scene, std::string_view lineIndent, std::string_view tag,
                     std::uint32_t ref)
{
    TextSink& out = scene.out;
    out.put(lineIndent);
    out.put('<');
    out.put(tag);
    out.put('>');
    putAccessorText(scene, ref);
    out.put("</");
    out.put(tag);
    out.put('>');
    putAccessorComment(scene, ref);
    out.put('\n');
}
