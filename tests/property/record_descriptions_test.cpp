// Every row of every record description, walked through both tools: a
// document that gives the row's field a value of its own is read and
// written by the compiler (the field's word in the record holds it, every
// other word of the record what its row says), and the decompiler prints
// the value back under the row's name.

#include "compiler/compile_scene.h"
#include "decompiler/decompile_scene.h"
#include "scene/record_descriptions.h"
#include "scene/scene_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where the records of one description stand in a document and in the file
// it compiles to.
template <typename Field>
struct RecordPlace {
    SceneVersion version;
    std::span<const Field> (*layout)(SceneVersion);
    // The document with one record whose element holds `content`.
    std::function<std::string(const std::string& content)> document;
    // The offset of that record in the file.
    std::function<std::uint64_t(const SceneBytes& file)> recordOffset;
    int lineLevel;  // the nesting of the lines of the record's fields
};

RecordWords<HeaderField> headerOf(const SceneBytes& file)
{
    return readHeader(file, detectVersion(file));
}

// The FIFA2003 light configuration of the one model block of the one
// scene entry.
const RecordPlace<LightConfigField> kLightConfigPlace{
    SceneVersion::FIFA2003,
    lightConfigLayout,
    [](const std::string& content) {
        return R"(<SceneFile><Layout Type="FIFA2003" NumRenderSlots="0" Version="1.2"></Layout><SceneEntries>)"
               R"x(<SceneEntry Name="e"><ModelBlocks><ModelBlock NameFormat="(null)"><LightConfig>)x" +
               content + "</LightConfig></ModelBlock></ModelBlocks></SceneEntry></SceneEntries></SceneFile>";
    },
    [](const SceneBytes& file) -> std::uint64_t {
        const SceneVersion version = SceneVersion::FIFA2003;
        const auto entry = file.recordAt(headerOf(file)[HeaderField::SceneEntriesOffset], entryLayout(version));
        const auto block = file.recordAt(entry[EntryField::ModelBlocksOffset], modelBlockLayout(version));
        return block[ModelBlockField::LightConfigOffset];
    },
    5,
};

std::string indentOf(int level)
{
    return std::string(4 * static_cast<std::size_t>(level), ' ');
}

// The value the walk gives the field of `row` in the document, and the line
// the decompiler prints for it.
template <typename Field>
std::string accessorOfRow(const FieldRow<Field>& row)
{
    return "walk_" + std::string(row.name);
}

template <const auto& Description, typename Field>
void walkEveryRow(const RecordPlace<Field>& place)
{
    const std::span<const Field> layout = place.layout(place.version);
    std::size_t walked = 0;
    for (const FieldRow<Field>& row : Description) {
        SCOPED_TRACE(std::string(row.name.empty() ? "(no name)" : row.name));
        if (!row.heldIn(place.version)) continue;
        std::string content;
        if (row.kind == ValueKind::Accessor) content = "<" + std::string(row.name) + ">" + accessorOfRow(row) + "</" +
                                                       std::string(row.name) + ">";
        Warnings warnings;
        const std::vector<std::uint8_t> bytes = compileDocument(place.document(content), warnings);
        EXPECT_TRUE(warnings.empty());
        const SceneBytes file{bytes};
        const std::uint64_t offset = place.recordOffset(file);
        const std::string document = decompileToText(bytes, GameModule{});
        // Every word of the record, by its place in the layout: the walked
        // field's holds its value, the others none.
        for (std::size_t k = 0; k < layout.size(); ++k) {
            const Field field = layout[k];
            const std::uint32_t word = file.wordAt(offset + 4 * k);
            const FieldRow<Field>* rowOfWord = rowOf<Description>(field);
            ASSERT_NE(rowOfWord, nullptr) << "word " << k;
            const std::string name(rowOfWord->name);
            switch (rowOfWord->kind) {
            case ValueKind::Reserved: EXPECT_EQ(word, 0u) << "word " << k; break;
            case ValueKind::Accessor:
                // The only accessor of the file is the first of its name table.
                EXPECT_EQ(word, field == row.field ? 0u : kNoAccessor) << name;
                if (field != row.field) {
                    const std::string line = indentOf(place.lineLevel) + "<" + name + ">NULL</" + name + ">\n";
                    EXPECT_NE(document.find(line), std::string::npos) << document;
                }
                break;
            default: ADD_FAILURE() << "a kind the walk does not know: " << name; break;
            }
        }
        if (row.kind == ValueKind::Accessor) {
            const std::string line = indentOf(place.lineLevel) + "<" + std::string(row.name) + ">" +
                                     accessorOfRow(row) + "</" + std::string(row.name) + ">\n";
            EXPECT_NE(document.find(line), std::string::npos) << document;
        }
        ++walked;
    }
    EXPECT_EQ(walked, std::size(Description));
}

TEST(RecordDescriptions, EveryRowOfTheLightConfigurationGoesThroughBothTools)
{
    walkEveryRow<kLightConfigDescription>(kLightConfigPlace);
}

}  // namespace
