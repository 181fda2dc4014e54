#include "compiler/write_scene.h"

#include "compiler/scene_writer.h"
#include "compiler/write_blocks.h"
#include "compiler/write_calls_and_tables.h"
#include "scene/layout_signature.h"
#include "scene/records.h"

#include <bit>

namespace {

void writeHeader(SceneWriter& writer, const SceneModel& model)
{
    BinaryBuffer& buffer = writer.buffer;
    buffer.writeU32(kSceneMagic);
    for (std::uint32_t word : layoutSignature(writer.version)) buffer.writeU32(word);
    for (HeaderField field : headerLayout(writer.version)) {
        switch (field) {
        case HeaderField::Reserved: buffer.writeU32(0); break;
        case HeaderField::SceneEntryCount: buffer.writeU32(countOf(model.SceneEntries)); break;
        case HeaderField::NumRenderSlots: buffer.writeU32(model.NumRenderSlots); break;
        case HeaderField::DebugEntryCount: buffer.writeU32(countOf(model.DebugEntries)); break;
        case HeaderField::SceneCallCount: buffer.writeU32(countOf(model.SceneCalls)); break;
        case HeaderField::UnknownEntryCount: buffer.writeU32(countOf(model.UnknownEntries)); break;
        case HeaderField::HeaderEndMarker: buffer.writeU32(kHeaderEndMarker); break;
        case HeaderField::AccessorNameCount:
        case HeaderField::AccessorNameTableOffset:
        case HeaderField::SceneEntriesOffset:
        case HeaderField::DebugEntriesOffset:
        case HeaderField::SceneCallsOffset:
        case HeaderField::LayerNameCount:
        case HeaderField::LayerNameTableOffset:
        case HeaderField::VariableNameCount:
        case HeaderField::VariableNameTableOffset:
        case HeaderField::UnknownEntriesOffset: buffer.reserveSlot(writer.headerSlots[field]); break;
        case HeaderField::FieldCount: break;
        }
    }
    patchHere(buffer, writer.headerSlots[HeaderField::SceneEntriesOffset]);
}

// The bounding sphere's words; without a sphere they are 0.
std::uint32_t boundsWord(const SceneEntry& entry, float value)
{
    return entry.HasBounds ? std::bit_cast<std::uint32_t>(value) : 0;
}

void writeEntryRecord(SceneWriter& writer, SceneEntry& entry)
{
    BinaryBuffer& buffer = writer.buffer;
    for (EntryField field : entryLayout(writer.version)) {
        switch (field) {
        case EntryField::Reserved: buffer.writeU32(0); break;
        case EntryField::ObjectIdAccessor: writeAccessor(writer, entry.ObjectIdAccessor); break;
        case EntryField::ObjectId: buffer.writeU32(entry.ObjectId); break;
        case EntryField::DrawStatusAccessor: writeAccessor(writer, entry.DrawStatusAccessor); break;
        case EntryField::PoseAccessor: writeAccessor(writer, entry.PoseAccessor); break;
        case EntryField::TransformAccessor: writeAccessor(writer, entry.TransformAccessor); break;
        case EntryField::HasBounds: buffer.writeU32(entry.HasBounds ? 1 : 0); break;
        case EntryField::BoundingCenterX: buffer.writeU32(boundsWord(entry, entry.BoundingCenter[0])); break;
        case EntryField::BoundingCenterY: buffer.writeU32(boundsWord(entry, entry.BoundingCenter[1])); break;
        case EntryField::BoundingCenterZ: buffer.writeU32(boundsWord(entry, entry.BoundingCenter[2])); break;
        case EntryField::BoundingRadius: buffer.writeU32(boundsWord(entry, entry.BoundingRadius)); break;
        case EntryField::KValueAccessor: writeAccessor(writer, entry.KValueAccessor); break;
        case EntryField::TexBlockCount: buffer.writeU32(countOf(entry.TexBlocks)); break;
        case EntryField::TexBlocksOffset: buffer.reserveSlot(entry.TexBlocksSlot); break;
        case EntryField::ModelBlockCount: buffer.writeU32(countOf(entry.ModelBlocks)); break;
        case EntryField::ModelBlocksOffset: buffer.reserveSlot(entry.ModelBlocksSlot); break;
        case EntryField::InitAccessor: writeAccessor(writer, entry.InitAccessor); break;
        case EntryField::PreRenderAccessor: writeAccessor(writer, entry.PreRenderAccessor); break;
        case EntryField::RenderSlot: buffer.writeU32(entry.RenderSlot); break;
        case EntryField::PurgeAccessor: writeAccessor(writer, entry.PurgeAccessor); break;
        case EntryField::ObjectDataAccessor: writeAccessor(writer, entry.ObjectDataAccessor); break;
        case EntryField::PoolNameOffset: buffer.reserveSlot(entry.PoolNameSlot); break;
        case EntryField::NameOffset: buffer.reserveSlot(entry.NameSlot); break;
        case EntryField::EntryEndMarker: buffer.writeU32(kEntryEndMarker); break;
        case EntryField::FieldCount: break;
        }
    }
}

// The pool name (no padding after it) and the padded name, right after
// which the entry's block records follow.
void writeEntryStrings(SceneWriter& writer, SceneEntry& entry)
{
    if (hasPoolName(writer.version)) {
        patchHere(writer.buffer, entry.PoolNameSlot);
        writer.buffer.writeString(entry.PoolName);
    }
    placePaddedString(writer.buffer, entry.NameSlot, entry.Name);
}

}  // namespace

BinaryBuffer writeScene(SceneModel& model, SceneVersion version)
{
    SceneWriter writer;
    writer.version = version;

    writeHeader(writer, model);
    for (SceneEntry& entry : model.SceneEntries) writeEntryRecord(writer, entry);
    for (SceneEntry& entry : model.SceneEntries) {
        writeEntryStrings(writer, entry);
        writeBlockRecords(writer, entry);
    }
    for (SceneEntry& entry : model.SceneEntries) writeBlockContents(writer, entry);
    for (SceneEntry& entry : model.SceneEntries) writeBlockStrings(writer, entry);

    writeDebugEntries(writer, model.DebugEntries);
    writeSceneCalls(writer, model.SceneCalls, model.SceneEntries);
    if (hasNameTables(version)) writeNameTables(writer);
    if (hasUnknownEntries(version)) writeUnknownEntries(writer, model.UnknownEntries);
    if (hasAccessorNameTable(version)) writeAccessorNameTable(writer);
    return std::move(writer.buffer);
}
