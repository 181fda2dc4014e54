/*
 * Prints the two halves of a name pattern, for textures and model blocks alike: the format string
 * as an attribute value, and the list of accessors that supply its arguments. Callers write the
 * tag and quotes around the string, and ask for the list only when its count is not 0.
 */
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
        // An offset that leads to an empty string gives an empty value, which stays distinct from
        // the "(null)" of offset 0.
        putEscaped(scene.out, scene.file.stringAt(nameFormatOffset));
    }
}

namespace {

// The format arguments of a texture and of a model block are the same
// list: one row, by which the lines of the list are printed.
constexpr auto& kArgumentsRow = listRowOf<kTextureDescription>(TextureField::FormatArgumentsOffset);
constexpr auto& kModelBlockArgumentsRow = listRowOf<kModelBlockDescription>(ModelBlockField::FormatArgumentsOffset);
// The tag texts below are built from the texture's row alone. If the model block's row came to
// differ in name or item name, the build would stop here.
static_assert(kArgumentsRow.name == kModelBlockArgumentsRow.name &&
              kArgumentsRow.items.name == kModelBlockArgumentsRow.items.name &&
              itemsAreAccessors(kArgumentsRow) && itemsAreAccessors(kModelBlockArgumentsRow) &&
              kArgumentsRow.items.name == onlyShownRow<kFormatArgumentDescription>().name);

// No indentation is included, since the level is known only at run time: 5 from a model block, 7
// from a texture.
constexpr auto kArgumentsStart = joinedText({"<", kArgumentsRow.name, ">\n"});
constexpr auto kArgumentsEnd = joinedText({"</", kArgumentsRow.name, ">\n"});

}  // namespace

void printFormatArguments(const Decompilation& scene, std::uint32_t count, std::uint32_t offset, int level)
{
    scene.out.put(indent(level));
    scene.out.put(kArgumentsStart.text());
    forEachRecord(scene, "FormatArgumentCount", count, offset, formatArgumentLayout(scene.version),
                  [&](const RecordWords<FormatArgumentField>& argument) {
                      printAccessorElement<kFormatArgumentDescription>(scene, level + 1, argument);
                  });
    scene.out.put(indent(level));
    scene.out.put(kArgumentsEnd.text());
}
