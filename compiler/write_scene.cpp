/*
 * Turns a scene model into the bytes of one file by running fixed steps over a single SceneWriter,
 * which carries the buffer, the version and the header values from step to step. Positions follow
 * from what is already in the buffer, so moving a step shifts the offsets of what comes after it.
 */
#include "compiler/write_scene.h"

#include "compiler/record_writing.h"
#include "compiler/scene_writer.h"
#include "compiler/write_blocks.h"
#include "compiler/write_calls_and_tables.h"
#include "scene/layout_signature.h"
#include "scene/record_descriptions.h"
#include "scene/records.h"

namespace {

void writeHeader(SceneWriter& writer, const SceneModel& model)
{
    writer.buffer.writeU32(kSceneMagic);
    for (std::uint32_t word : layoutSignature(writer.version)) writer.buffer.writeU32(word);
    RecordValues<HeaderField>& header = writer.header;
    header.word(HeaderField::SceneEntryCount) = countOf(model.SceneEntries);
    header.word(HeaderField::SceneCallCount) = countOf(model.SceneCalls);
    header.word(HeaderField::DebugEntryCount) = countOf(model.DebugEntries);
    header.word(HeaderField::UnknownEntryCount) = countOf(model.UnknownEntries);
    header.word(HeaderField::NumRenderSlots) = model.NumRenderSlots;
    writeRecord<kHeaderDescription>(writer, headerLayout(writer.version), header);
    // The entry records start right after the header, so the current position is their offset.
    // This has to follow writeRecord, which puts the slot into the buffer.
    patchHere(writer.buffer, header.word(HeaderField::SceneEntriesOffset));
}

// The pool name (no padding after it) and the padded name, right after
// which the entry's block records follow.
void writeEntryStrings(SceneWriter& writer, SceneEntry& entry)
{
    if (hasPoolName(writer.version)) {
        const FieldValue& poolName = entry.fields[EntryField::PoolNameOffset];
        // Patched before the string goes out: afterwards the position would already be past its
        // first byte.
        patchHere(writer.buffer, poolName.word);
        writer.buffer.writeString(poolName.text());
    }
    const FieldValue& name = entry.fields[EntryField::NameOffset];
    placePaddedString(writer.buffer, name.word, name.text());
}

}  // namespace

BinaryBuffer writeScene(SceneModel& model, SceneVersion version)
{
    SceneWriter writer;
    writer.version = version;

    writeHeader(writer, model);
    writeRecords<kSceneEntryDescription>(writer, entryLayout(writer.version), model.SceneEntries);
    for (SceneEntry& entry : model.SceneEntries) {
        writeEntryStrings(writer, entry);
        writeBlockRecords(writer, entry);
    }
    // Separate loops keep the contents of all entries ahead of the strings of any entry; merging
    // them would interleave the two and change the offsets.
    for (SceneEntry& entry : model.SceneEntries) writeBlockContents(writer, entry);
    for (SceneEntry& entry : model.SceneEntries) writeBlockStrings(writer, entry);

    writeDebugEntries(writer, model.DebugEntries);
    writeSceneCalls(writer, model.SceneCalls, model.SceneEntries);
    if (hasNameTables(version)) writeNameTables(writer);
    if (hasUnknownEntries(version)) writeUnknownEntries(writer, model.UnknownEntries);
    if (hasAccessorNameTable(version)) writeAccessorNameTable(writer);
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(writer.buffer);
}
