#include "decompiler/accessor_text.h"
#include "decompiler/print_name_patterns.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

constexpr auto& kTexturesRow = listRowOf<kTexBlockDescription>(TexBlockField::TexturesOffset);
constexpr auto& kAssignmentsRow = listRowOf<kTexBlockDescription>(TexBlockField::AssignmentsOffset);
constexpr std::string_view kTexBlockElement = listRowOf<kSceneEntryDescription>(EntryField::TexBlocksOffset).items.name;
constexpr std::string_view kTextureElement = kTexturesRow.items.name;
constexpr std::string_view kAssignmentElement = kAssignmentsRow.items.name;

// The start tags up to the one attribute's value, and the end tags, which
// follow the start tag on its line when the element is empty.
constexpr auto kTextureStart = joinedText(
    {indent(6), "<", kTextureElement, " ", rowOf<kTextureDescription>(TextureField::NameFormatOffset)->name, "=\""});
constexpr auto kTextureEnd = joinedText({"</", kTextureElement, ">\n"});
constexpr auto kTexBlockStart = joinedText(
    {indent(4), "<", kTexBlockElement, " ", rowOf<kTexBlockDescription>(TexBlockField::NameOffset)->name, "=\""});
constexpr auto kTexBlockEnd = joinedText({"</", kTexBlockElement, ">\n"});

// The lines of a list's start tag and its end tag, which shares its line
// with what follows.
constexpr auto kTexturesStart = joinedText({indent(5), "<", kTexturesRow.name, ">\n"});
constexpr auto kTexturesEnd = joinedText({indent(5), "</", kTexturesRow.name, ">"});
constexpr auto kAssignmentsStart = joinedText({indent(5), "<", kAssignmentsRow.name, ">\n"});
constexpr auto kAssignmentsEnd = joinedText({indent(5), "</", kAssignmentsRow.name, ">"});

// A texture is one line when it has no arguments:
//                         <Texture NameFormat="sky_0"></Texture>
void printTexture(const Decompilation& scene, const RecordWords<TextureField>& texture)
{
    TextSink& out = scene.out;
    out.put(kTextureStart.text());
    putNameFormat(scene, texture[TextureField::NameFormatOffset]);
    out.put("\">");
    if (texture[TextureField::FormatArgumentCount] != 0) {
        out.put('\n');
        printFormatArguments(scene, texture[TextureField::FormatArgumentCount],
                             texture[TextureField::FormatArgumentsOffset], 7);
        out.put(indent(6));
    }
    out.put(kTextureEnd.text());
}

void printAssignment(const Decompilation& scene, const RecordWords<AssignmentField>& assignment)
{
    printRecordElement<kTextureAssignmentDescription, 6, kAssignmentElement>(scene, assignment);
}

// The end tags of the two arrays share their line with what follows, so a
// block takes one of four shapes depending on which arrays are empty.
void printTexBlock(const Decompilation& scene, const RecordWords<TexBlockField>& block)
{
    using B = TexBlockField;
    TextSink& out = scene.out;
    const bool hasTextures = block[B::TextureCount] != 0;
    const bool hasAssignments = block[B::AssignmentCount] != 0;
    out.put(kTexBlockStart.text());
    putEscaped(out, scene.file.stringAt(block[B::NameOffset]));
    out.put("\">");
    if (hasTextures || hasAssignments) out.put('\n');
    if (hasTextures) {
        out.put(kTexturesStart.text());
        forEachRecord(scene, "TextureCount", block[B::TextureCount], block[B::TexturesOffset],
                      textureLayout(scene.version),
                      [&](const RecordWords<TextureField>& texture) { printTexture(scene, texture); });
        out.put(kTexturesEnd.text());
    }
    if (hasAssignments) {
        if (hasTextures) out.put('\n');
        out.put(kAssignmentsStart.text());
        forEachRecord(scene, "AssignmentCount", block[B::AssignmentCount], block[B::AssignmentsOffset],
                      assignmentLayout(scene.version),
                      [&](const RecordWords<AssignmentField>& assignment) { printAssignment(scene, assignment); });
        out.put(kAssignmentsEnd.text());
    }
    if (hasTextures || hasAssignments) {
        out.put('\n');
        out.put(indent(4));
    }
    out.put(kTexBlockEnd.text());
}

}  // namespace

void printTexBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry)
{
    printListContainer<kSceneEntryDescription, EntryField::TexBlocksOffset, 3>(scene, [&] {
        forEachRecord(scene, "TexBlockCount", entry[EntryField::TexBlockCount], entry[EntryField::TexBlocksOffset],
                      texBlockLayout(scene.version),
                      [&](const RecordWords<TexBlockField>& block) { printTexBlock(scene, block); });
    });
}
