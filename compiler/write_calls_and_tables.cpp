#include "compiler/write_calls_and_tables.h"

#include "compiler/record_writing.h"
#include "compiler/value_syntax.h"
#include "scene/record_descriptions.h"

#include <string>

namespace {

void patchHeader(SceneWriter& writer, HeaderField field)
{
    patchHere(writer.buffer, writer.header[field].word);
}

void patchHeader(SceneWriter& writer, HeaderField field, std::uint32_t value)
{
    writer.buffer.patchU32(writer.header[field].word, value);
}

// The names that scene calls give as TargetEntry, each to the index of the
// first entry of that name. Only the called names are entered, so the
// table stays small however many entries the scene has.
struct EntryIndexByName {
    TextNumbering calledNames;
    std::vector<std::uint32_t> firstEntry;  // by called name's number; kNoEntry until an entry has it

    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

    EntryIndexByName(const List<SceneCall>& sceneCalls, const List<SceneEntry>& entries)
    {
        for (const SceneCall& call : sceneCalls) {
            if (!call.TargetEntry.empty()) calledNames.numberOf(call.TargetEntry);
        }
        firstEntry.assign(calledNames.size(), kNoEntry);
        for (std::uint32_t index = 0; index < entries.size(); ++index) {
            const std::optional<std::uint32_t> number = calledNames.find(entries[index].fields[EntryField::NameOffset].text());
            if (number && firstEntry[*number] == kNoEntry) firstEntry[*number] = index;
        }
    }

    // The index for a called name (every one was entered above); a name
    // that no entry has calls the first entry.
    std::uint32_t indexOf(std::string_view name) const
    {
        const std::uint32_t index = firstEntry[*calledNames.find(name)];
        return index == kNoEntry ? 0 : index;
    }
};

bool anyCallNamesAnEntry(const List<SceneCall>& sceneCalls)
{
    for (const SceneCall& call : sceneCalls) {
        if (!call.TargetEntry.empty()) return true;
    }
    return false;
}

// The slot array of a FIFA06 name table: its count and offset in the
// header, one zero word per name. Returns the offset of the array.
std::uint32_t writeNameTableSlots(SceneWriter& writer, HeaderField countField, HeaderField offsetField,
                                  const TextNumbering& names)
{
    patchHeader(writer, countField, names.size());
    patchHeader(writer, offsetField);
    const std::uint32_t tableOffset = writer.buffer.offset();
    for (std::uint32_t k = 0; k < names.size(); ++k) writer.buffer.writeU32(0);
    return tableOffset;
}

void writeNameTableStrings(BinaryBuffer& buffer, std::uint32_t tableOffset, const TextNumbering& names)
{
    for (std::uint32_t number = 0; number < names.size(); ++number) {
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
    for (DebugEntry& entry : debugEntries) {
        writeRecord<kDebugEntryDescription>(writer, debugEntryLayout(writer.version), entry);
    }
    for (const DebugEntry& entry : debugEntries) {
        const FieldValue& varName = entry[DebugEntryField::VarNameOffset];
        const FieldValue& layerName = entry[DebugEntryField::LayerNameOffset];
        const FieldValue& varType = entry[DebugEntryField::VarTypeOffset];
        placePaddedString(buffer, varName.word, varName.text());
        placePaddedString(buffer, layerName.word, layerName.text());
        placePaddedString(buffer, varType.word, storedVarType(varType.text()));
    }
}

void writeSceneCalls(SceneWriter& writer, const List<SceneCall>& sceneCalls,
                     const List<SceneEntry>& sceneEntries)
{
    patchHeader(writer, HeaderField::SceneCallsOffset);
    std::optional<EntryIndexByName> entries;
    if (anyCallNamesAnEntry(sceneCalls)) entries.emplace(sceneCalls, sceneEntries);
    for (const SceneCall& call : sceneCalls) {
        const bool callsEntry = !call.TargetEntry.empty();
        for (SceneCallField field : sceneCallLayout(writer.version)) {
            switch (field) {
            case SceneCallField::Reserved: writer.buffer.writeU32(0); break;
            case SceneCallField::CallKind:
                writer.buffer.writeU32(callsEntry ? kCallKindEntry : kCallKindAccessor);
                break;
            case SceneCallField::CallTarget:
                if (callsEntry) {
                    writer.buffer.writeU32(entries->indexOf(call.TargetEntry));
                } else {
                    writeAccessor(writer, call.CallbackAccessor);
                }
                break;
            case SceneCallField::FieldCount: break;
            }
        }
    }
}

void writeNameTables(SceneWriter& writer)
{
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
    for (UnknownEntry& entry : entries) {
        writeRecord<kUnknownEntryDescription>(writer, unknownEntryLayout(writer.version), entry);
    }
}

void writeAccessorNameTable(SceneWriter& writer)
{
    patchHeader(writer, HeaderField::AccessorNameCount, writer.accessorNames.size());
    patchHeader(writer, HeaderField::AccessorNameTableOffset);
    for (std::string_view name : writer.accessorNames.texts()) {
        writer.buffer.writeString(name);
        writer.buffer.alignTo4();
    }
}
