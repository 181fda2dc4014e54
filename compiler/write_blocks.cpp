/*
 * Writes an entry's texture and model blocks by back-patching: once a record is written, the word
 * of an offset field serves as the slot to patch when the data it points to is reached. The three
 * walks must therefore run in order. writeBlockContents patches slots of the records from
 * writeBlockRecords, and writeBlockStrings patches slots of the texture, layer option and variable
 * records from writeBlockContents.
 */
#include "compiler/write_blocks.h"

#include "compiler/record_writing.h"
#include "compiler/value_syntax.h"
#include "scene/record_descriptions.h"
#include "scene/target_tag.h"

namespace {

void writeFormatArgumentRecords(SceneWriter& writer, List<FormatArgument>& arguments)
{
    writeRecords<kFormatArgumentDescription>(writer, formatArgumentLayout(writer.version), arguments);
}

// A name format that is absent leaves its offset 0.
void placeNameFormat(BinaryBuffer& buffer, std::uint32_t slot, std::string_view nameFormat)
{
    // Only "(null)" counts as absent; an empty text does not, and still goes to placePaddedString.
    if (!isNullNameFormat(nameFormat)) placePaddedString(buffer, slot, nameFormat);
}

void writeModelBlockLists(SceneWriter& writer, ModelBlock& block)
{
    using M = ModelBlockField;
    BinaryBuffer& buffer = writer.buffer;
    const FieldValue& nameFormat = block.fields[M::NameFormatOffset];
    placeNameFormat(buffer, nameFormat.word, nameFormat.text());
    // An empty list leaves its offset unpatched here, whereas the texture and assignment offsets
    // of a TexBlock are patched even when their lists are empty.
    if (!block.FormatArguments.empty()) {
        patchHere(buffer, block.fields.word(M::FormatArgumentsOffset));
        writeFormatArgumentRecords(writer, block.FormatArguments);
    }
    if (!block.LayerOptions.empty()) {
        patchHere(buffer, block.fields.word(M::LayerOptionsOffset));
        writeRecords<kLayerOptionDescription>(writer, layerOptionLayout(writer.version), block.LayerOptions);
    }
    if (!block.Variables.empty()) {
        patchHere(buffer, block.fields.word(M::VariablesOffset));
        writeRecords<kVariableDescription>(writer, variableLayout(writer.version), block.Variables);
    }
    if (hasLightConfig(writer.version) && block.LightConfig.has()) {
        patchHere(buffer, block.fields.word(M::LightConfigOffset));
        writeRecord<kLightConfigDescription>(writer, lightConfigLayout(writer.version), *block.LightConfig);
    }
}

}  // namespace

void writeBlockRecords(SceneWriter& writer, SceneEntry& entry)
{
    patchHere(writer.buffer, entry.fields.word(EntryField::TexBlocksOffset));
    writeRecords<kTexBlockDescription>(writer, texBlockLayout(writer.version), entry.TexBlocks);
    // This can be patched only after the TexBlock records are out, since the ModelBlock records
    // begin where those end.
    patchHere(writer.buffer, entry.fields.word(EntryField::ModelBlocksOffset));
    writeRecords<kModelBlockDescription>(writer, modelBlockLayout(writer.version), entry.ModelBlocks);
}

void writeBlockContents(SceneWriter& writer, SceneEntry& entry)
{
    BinaryBuffer& buffer = writer.buffer;
    // Separate loops group the data by kind: blocks A and B give name A, name B, textures A,
    // textures B, assignments A, assignments B. Merging the loops would change the file's layout.
    for (TexBlock& block : entry.TexBlocks) {
        const FieldValue& name = block.fields[TexBlockField::NameOffset];
        placePaddedString(buffer, name.word, name.text());
    }
    for (TexBlock& block : entry.TexBlocks) {
        patchHere(buffer, block.fields.word(TexBlockField::TexturesOffset));
        writeRecords<kTextureDescription>(writer, textureLayout(writer.version), block.Textures);
    }
    for (TexBlock& block : entry.TexBlocks) {
        patchHere(buffer, block.fields.word(TexBlockField::AssignmentsOffset));
        writeRecords<kTextureAssignmentDescription>(writer, assignmentLayout(writer.version),
                                                    block.TextureAssignments);
    }
    // Model blocks are not grouped by kind: each one's lists are finished before the next block's
    // begin.
    for (ModelBlock& block : entry.ModelBlocks) writeModelBlockLists(writer, block);
}

void writeBlockStrings(SceneWriter& writer, SceneEntry& entry)
{
    BinaryBuffer& buffer = writer.buffer;
    for (TexBlock& block : entry.TexBlocks) {
        for (Texture& texture : block.Textures) {
            const FieldValue& nameFormat = texture.fields[TextureField::NameFormatOffset];
            placeNameFormat(buffer, nameFormat.word, nameFormat.text());
            // Patched even when the texture has no arguments; the offset then points at whatever
            // is written next.
            patchHere(buffer, texture.fields.word(TextureField::FormatArgumentsOffset));
            writeFormatArgumentRecords(writer, texture.FormatArguments);
        }
    }
    // With name tables, writeNameTables writes the layer and variable names instead. The texture
    // strings above are needed in either case, so the return must stay below them.
    if (hasNameTables(writer.version)) return;
    for (ModelBlock& block : entry.ModelBlocks) {
        for (const LayerOption& option : block.LayerOptions) {
            const FieldValue& name = option[LayerOptionField::LayerNameRef];
            placePaddedString(buffer, name.word, name.text());
        }
        for (const Variable& variable : block.Variables) {
            const FieldValue& name = variable[VariableField::VariableNameRef];
            placePaddedString(buffer, name.word, name.text());
        }
    }
}
