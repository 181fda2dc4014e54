/*
 * Writes the sections after the blocks, each beginning where the buffer stands when its function
 * is called. That offset, and for name tables a count too, is patched into the header through the
 * slots kept in writer.header, so the header must already be in the buffer. Debug entries and name
 * tables put their fixed-size parts first and patch them as the strings follow. Scene calls work
 * the other way round: their references are resolved before the records are written.
 */
#include "compiler/write_calls_and_tables.h"

#include "compiler/entries_by_name.h"
#include "compiler/record_writing.h"
#include "compiler/value_syntax.h"
#include "scene/record_descriptions.h"

#include <string>

namespace {

// Stores the current offset, so it must be called directly before the section's first byte is
// written.
void patchHeader(SceneWriter& writer, HeaderField field)
{
    patchHere(writer.buffer, writer.header.word(field));
}

void patchHeader(SceneWriter& writer, HeaderField field, std::uint32_t value)
{
    writer.buffer.patchU32(writer.header.word(field), value);
}

// The slot array of a FIFA06 name table: its count and offset in the
// header, one zero word per name. Returns the offset of the array.
std::uint32_t writeNameTableSlots(SceneWriter& writer, HeaderField countField, HeaderField offsetField,
                                  const TextNumbering& names)
{
    patchHeader(writer, countField, names.size());
    patchHeader(writer, offsetField);
    const std::uint32_t tableOffset = writer.buffer.offset();
    // The zeros only reserve room; writeNameTableStrings overwrites each with the offset of its
    // name.
    for (std::uint32_t k = 0; k < names.size(); ++k) writer.buffer.writeU32(0);
    return tableOffset;
}

void writeNameTableStrings(BinaryBuffer& buffer, std::uint32_t tableOffset, const TextNumbering& names)
{
    for (std::uint32_t number = 0; number < names.size(); ++number) {
        // Aligning must come before patching, or the slot would point at the padding. With the
        // table at 100 and the buffer at 121, name 2 starts at 124, and that goes into the slot at
        // 108.
        buffer.alignTo4();
        patchHere(buffer, tableOffset + 4 * number);
        buffer.writeString(names.texts()[number]);
    }
}

}  // namespace

void writeDebugEntries(SceneWriter& writer, List<DebugEntry>& debugEntries)
{
    BinaryBuffer& buffer = writer.buffer;
    patchHeader(writer, HeaderField::DebugEntriesOffset);
    writeRecords<kDebugEntryDescription>(writer, debugEntryLayout(writer.version), debugEntries);
    for (const DebugEntry& entry : debugEntries) {
        const FieldValue& varName = entry[DebugEntryField::VarNameOffset];
        const FieldValue& layerName = entry[DebugEntryField::LayerNameOffset];
        const FieldValue& varType = entry[DebugEntryField::VarTypeOffset];
        placePaddedString(buffer, varName.word, varName.text());
        placePaddedString(buffer, layerName.word, layerName.text());
        placePaddedString(buffer, varType.word, storedVarType(varType.text()));
    }
}

void writeSceneCalls(SceneWriter& writer, List<SceneCall>& sceneCalls, const List<SceneEntry>& sceneEntries)
{
    patchHeader(writer, HeaderField::SceneCallsOffset);
    // Each entry reference is resolved into its word: the index of the first
    // entry of its name, or the first entry where none has it.
    EntriesByName entries;
    bool anyReference = false;
    for (const SceneCall& call : sceneCalls) {
        // A call without a target text is skipped in both loops and keeps the word it had.
        if (call[SceneCallField::CallKind].textSize == 0) continue;
        entries.enterName(call[SceneCallField::CallKind].text());
        anyReference = true;
    }
    // The names wanted are all entered before this search, so one call over the entries serves
    // every reference.
    if (anyReference) entries.findEntries(sceneEntries);
    for (SceneCall& call : sceneCalls) {
        FieldValue& reference = call[SceneCallField::CallKind];
        if (reference.textSize == 0) continue;
        const EntriesByName::Named& named = entries.entriesNamed(reference.text());
        // If entries 3 and 7 share the name, the call gets 3. A name that no entry has gives 0,
        // which in the file looks the same as a reference to the first entry.
        reference.word = named.count == 0 ? 0 : named.firstIndex;
    }
    // This has to follow the resolving loop, as the records take the index from the word.
    writeRecords<kSceneCallDescription>(writer, sceneCallLayout(writer.version), sceneCalls);
}

void writeNameTables(SceneWriter& writer)
{
    // Both slot arrays precede all the strings: two layer names and three variable names give 20
    // bytes of slots, then the five names. The returned offsets are kept because the strings are
    // written only after the second array.
    const std::uint32_t layerTable = writeNameTableSlots(writer, HeaderField::LayerNameCount,
                                                         HeaderField::LayerNameTableOffset, writer.layerNames);
    const std::uint32_t variableTable = writeNameTableSlots(writer, HeaderField::VariableNameCount,
                                                            HeaderField::VariableNameTableOffset, writer.variableNames);
    writeNameTableStrings(writer.buffer, layerTable, writer.layerNames);
    writeNameTableStrings(writer.buffer, variableTable, writer.variableNames);
}

void writeUnknownEntries(SceneWriter& writer, List<UnknownEntry>& entries)
{
    patchHeader(writer, HeaderField::UnknownEntriesOffset);
    writeRecords<kUnknownEntryDescription>(writer, unknownEntryLayout(writer.version), entries);
}

void writeAccessorNameTable(SceneWriter& writer)
{
    patchHeader(writer, HeaderField::AccessorNameCount, writer.accessorNames.size());
    patchHeader(writer, HeaderField::AccessorNameTableOffset);
    // There is no slot array here: a name's number is just its place in the sequence, so the order
    // of texts() must be kept.
    for (std::string_view name : writer.accessorNames.texts()) writer.buffer.writePaddedString(name);
}
