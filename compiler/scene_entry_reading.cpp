/*
 * Builds the tree of scene entries from the document, from the top down: the entries of the
 * container, the texture and model blocks of each entry, then the lists inside each block. At each
 * level readRecord runs first, since it reads the element's plain values and returns the
 * containers it found, which the list readers then take. The block and entry readers are passed as
 * callbacks to the reader of the level above.
 */
#include "compiler/scene_entry_reading.h"

#include "compiler/attribute_values.h"
#include "compiler/list_reading.h"
#include "compiler/record_reading.h"
#include "scene/record_descriptions.h"

namespace {

Texture readTexture(const ModelReading& reading, pugi::xml_node node)
{
    Texture texture;
    // readRecord passes over list fields, so the format arguments stay unread until the next call
    // takes their container from `found`.
    const auto found = readRecord<kTextureDescription>(reading, node, texture.fields);
    readRecordList<kTextureDescription, TextureField::FormatArgumentsOffset, kFormatArgumentDescription>(
        reading, found, texture.fields, texture.FormatArguments);
    return texture;
}

void readTexBlock(const ModelReading& reading, pugi::xml_node node, TexBlock& block)
{
    const auto found = readRecord<kTexBlockDescription>(reading, node, block.fields);
    // A texture has a list of its own, so its items need readTexture; assignments are flat
    // records, for which a description is enough.
    readListField<kTexBlockDescription, TexBlockField::TexturesOffset>(reading, found, block.fields, block.Textures,
                                                                        readTexture);
    readRecordList<kTexBlockDescription, TexBlockField::AssignmentsOffset, kTextureAssignmentDescription>(
        reading, found, block.fields, block.TextureAssignments);
}

void readModelBlock(const ModelReading& reading, pugi::xml_node node, ModelBlock& block)
{
    using M = ModelBlockField;
    const auto found = readRecord<kModelBlockDescription>(reading, node, block.fields);
    readRecordList<kModelBlockDescription, M::FormatArgumentsOffset, kFormatArgumentDescription>(
        reading, found, block.fields, block.FormatArguments);
    readRecordList<kModelBlockDescription, M::LayerOptionsOffset, kLayerOptionDescription>(reading, found, block.fields,
                                                                                          block.LayerOptions);
    readRecordList<kModelBlockDescription, M::VariablesOffset, kVariableDescription>(reading, found, block.fields,
                                                                                    block.Variables);
    // The light configuration is a single record rather than a list, and unlike the list calls
    // this one is not given `block.fields`.
    readRecordOfItsOwn<kModelBlockDescription, M::LightConfigOffset, kLightConfigDescription>(reading, found,
                                                                                           block.LightConfig);
}

void readSceneEntry(const ModelReading& reading, pugi::xml_node node, SceneEntry& entry)
{
    const auto found = readRecord<kSceneEntryDescription>(reading, node, entry.fields);
    // The generic reader stores nothing for floats and points, so the bounds are read here from
    // their two attributes, the centre's being found under BoundingCenterX.
    readBounds(reading, found.attribute(EntryField::BoundingCenterX), found.attribute(EntryField::BoundingRadius),
               entry.fields);
    readListField<kSceneEntryDescription, EntryField::TexBlocksOffset>(reading, found, entry.fields, entry.TexBlocks,
                                                                      readTexBlock);
    readListField<kSceneEntryDescription, EntryField::ModelBlocksOffset>(reading, found, entry.fields,
                                                                        entry.ModelBlocks, readModelBlock);
}

}  // namespace

void readSceneEntries(const ModelReading& reading, const pugi::xml_node* container, List<SceneEntry>& entries)
{
    // The item element's name comes from the header description's row for this list, so a change
    // of name there is followed here.
    readItems(reading, container, listRowOf<kHeaderDescription>(HeaderField::SceneEntriesOffset).items.name, entries,
              readSceneEntry);
}
