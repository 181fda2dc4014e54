// A record's values kept as its description says of each field: a text with
// its word, or a word alone, each field in a place of its own.

#include "compiler/scene_model.h"
#include "scene/record_descriptions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Every field of a record kind set to a word of its own, and every text
// field to a text of its own, then read back: no two fields share a place,
// and a text keeps its word beside it.
template <typename Field>
void expectEachFieldInAPlaceOfItsOwn(const char* kind)
{
    SCOPED_TRACE(kind);
    RecordValues<Field> record;
    const auto description = descriptionOf<Field>();
    static const std::string names[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11",
                                        "t12", "t13", "t14", "t15", "t16", "t17", "t18", "t19", "t20", "t21", "t22"};
    for (const auto& row : description) {
        const std::size_t k = static_cast<std::size_t>(row.field);
        if (k == 0) continue;
        if (holdsText(row.kind)) record[row.field].setText(AccessorText(names[k], 100 + static_cast<std::uint32_t>(k)));
        record.word(row.field) = 1000 + static_cast<std::uint32_t>(k);
    }
    for (const auto& row : description) {
        const std::size_t k = static_cast<std::size_t>(row.field);
        if (k == 0) continue;
        EXPECT_EQ(record.word(row.field), 1000 + k) << k;
        if (holdsText(row.kind)) {
            EXPECT_EQ(record[row.field].text().text(), names[k]) << k;
            EXPECT_EQ(record[row.field].word, 1000 + k) << k;  // the text's word is the field's word
        } else {
            EXPECT_THROW(record[row.field], std::logic_error) << k;  // a word alone has no text
        }
    }
}

TEST(RecordValues, KeepEachFieldInAPlaceOfItsOwn)
{
    expectEachFieldInAPlaceOfItsOwn<EntryField>("SceneEntry");
    expectEachFieldInAPlaceOfItsOwn<ModelBlockField>("ModelBlock");
    expectEachFieldInAPlaceOfItsOwn<TexBlockField>("TexBlock");
    expectEachFieldInAPlaceOfItsOwn<TextureField>("Texture");
    expectEachFieldInAPlaceOfItsOwn<DebugEntryField>("DebugEntry");
    expectEachFieldInAPlaceOfItsOwn<SceneCallField>("SceneCall");
    expectEachFieldInAPlaceOfItsOwn<HeaderField>("SceneFile");
}

// A scene entry keeps its eleven texts (name, pool name and accessors) as
// texts, and its numbers, bounds, counts, list slots and end marker as
// words: 11 * 16 + 12 * 4 bytes.
TEST(RecordValues, AWordAloneTakesFourBytes)
{
    EXPECT_EQ(sizeof(RecordValues<EntryField>), 11 * 16 + 12 * 4u);
    EXPECT_EQ(sizeof(RecordValues<FormatArgumentField>), 16u);
}

}  // namespace
