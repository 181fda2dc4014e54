#include "decompiler/accessor_text.h"
#include "decompiler/print_name_patterns.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

constexpr std::string_view kTextureElement = nameRow(kTexBlockNames, TexBlockItem::Textures).itemName;

// The start tag of a texture up to its name format: the one attribute of
// its description.
constexpr auto kTextureStart = [] {
    JoinedText<kMostTagText> text;
    text += indent(6);
    text += "<";
    text += kTextureElement;
    text += " ";
    text += rowOf<kTextureDescription>(TextureField::NameFormatOffset)->name;
    text += "=\"";
    return text;
}();

// Its end tag, which follows its start tag on the same line when it has no
// arguments.
constexpr auto kTextureEnd = [] {
    JoinedText<kMostTagText> text;
    text += "</";
    text += kTextureElement;
    text += ">\n";
    return text;
}();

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

constexpr std::string_view kAssignmentElement = nameRow(kTexBlockNames, TexBlockItem::TextureAssignments).itemName;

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
    out.put("                <TexBlock Name=\"");
    putEscaped(out, scene.file.stringAt(block[B::NameOffset]));
    out.put("\">");
    if (hasTextures || hasAssignments) out.put('\n');
    if (hasTextures) {
        out.put("                    <Textures>\n");
        forEachRecord(scene, "TextureCount", block[B::TextureCount], block[B::TexturesOffset],
                      textureLayout(scene.version),
                      [&](const RecordWords<TextureField>& texture) { printTexture(scene, texture); });
        out.put("                    </Textures>");
    }
    if (hasAssignments) {
        if (hasTextures) out.put('\n');
        out.put("                    <TextureAssignments>\n");
        forEachRecord(scene, "AssignmentCount", block[B::AssignmentCount], block[B::AssignmentsOffset],
                      assignmentLayout(scene.version),
                      [&](const RecordWords<AssignmentField>& assignment) { printAssignment(scene, assignment); });
        out.put("                    </TextureAssignments>");
    }
    if (hasTextures || hasAssignments) {
        out.put('\n');
        out.put(indent(4));
    }
    out.put("</TexBlock>\n");
}

}  // namespace

void printTexBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry)
{
    scene.out.put("            <TexBlocks>\n");
    forEachRecord(scene, "TexBlockCount", entry[EntryField::TexBlockCount], entry[EntryField::TexBlocksOffset],
                  texBlockLayout(scene.version),
                  [&](const RecordWords<TexBlockField>& block) { printTexBlock(scene, block); });
    scene.out.put("            </TexBlocks>\n");
}
