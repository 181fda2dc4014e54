#include "decompiler/print_name_patterns.h"

#include "decompiler/accessor_text.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

void putNameFormat(const Decompilation& scene, std::uint32_t nameFormatOffset)
{
    if (nameFormatOffset == 0) {
        scene.out.put("(null)");
    } else {
        putEscaped(scene.out, scene.file.stringAt(nameFormatOffset));
    }
}

void printFormatArguments(const Decompilation& scene, std::uint32_t count, std::uint32_t offset, int level)
{
    scene.out.put(indent(level));
    scene.out.put("<FormatArguments>\n");
    forEachRecord(scene, "FormatArgumentCount", count, offset, formatArgumentLayout(scene.version),
                  [&](const RecordWords<FormatArgumentField>& argument) {
                      printAccessorElement<kFormatArgumentDescription>(scene, level + 1, argument);
                  });
    scene.out.put(indent(level));
    scene.out.put("</FormatArguments>\n");
}
