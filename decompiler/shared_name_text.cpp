#include "decompiler/shared_name_text.h"

#include "decompiler/file_findings.h"

namespace {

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

}  // namespace

std::string_view sharedNameText(const Decompilation& scene, SharedNames names, std::uint32_t ref)
{
    if (!hasNameTables(scene.version)) return scene.file.stringAt(ref);
    const NameTable& table = names == SharedNames::Layers ? kLayerNameTable : kVariableNameTable;
    if (ref >= scene.header[table.count]) {
        ++(scene.findings.*table.outOfRangeCount);
        return table.outOfRange;
    }
    return scene.file.stringAt(scene.file.wordAt(scene.header[table.offset] + 4 * std::uint64_t{ref}));
}
