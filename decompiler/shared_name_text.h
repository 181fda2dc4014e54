#pragma once

// The text of a layer or variable name that a record refers to.

#include "decompiler/decompilation.h"
#include "decompiler/file_findings.h"
#include "scene/value_kind.h"

#include <cstdint>
#include <string_view>

namespace shared_name_tables {

// A FIFA06 name table: slot i holds the offset of name i.
struct NameTable {
    HeaderField count;
    HeaderField offset;
    std::string_view outOfRange;  // printed for an index past the table
    std::uint64_t FileFindings::*outOfRangeCount;
};

constexpr NameTable kLayerNameTable{HeaderField::LayerNameCount, HeaderField::LayerNameTableOffset,
                                    kUnresolvedLayerMarker, &FileFindings::unresolvedLayers};
constexpr NameTable kVariableNameTable{HeaderField::VariableNameCount, HeaderField::VariableNameTableOffset,
                                       kUnresolvedVariableMarker, &FileFindings::unresolvedVariables};

}  // namespace shared_name_tables

// The name that `ref` refers to: in FIFA06 a number in the name table of
// `names` (past the table, the table's marker, counted among the file's
// findings), in the other layouts the offset of the string.
inline std::string_view sharedNameText(const Decompilation& scene, SharedNames names, std::uint32_t ref)
{
    using namespace shared_name_tables;
    if (!hasNameTables(scene.version)) return scene.file.stringAt(ref);
    const NameTable& table = names == SharedNames::Layers ? kLayerNameTable : kVariableNameTable;
    if (ref >= scene.header[table.count]) {
        ++(scene.findings.*table.outOfRangeCount);
        return table.outOfRange;
    }
    return scene.file.stringAt(scene.file.wordAt(scene.header[table.offset] + 4 * std::uint64_t{ref}));
}
