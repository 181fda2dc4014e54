/*
 * Looks up document names in the tables built from the record descriptions and checks both what
 * must be found and what must not. A template first runs each listed description through its
 * index, with exact names and with near misses. The parameterised test then goes from an element
 * through namesOfElement to its table and through findRow to a row, and compares that row with
 * expectations written out in the suites. Two further tests look at ModelBlock alone, for the
 * order of its names and for the layouts that read them. The tests only read the tables, so they
 * can run in any order.
 */
#include "scene/document_names.h"
#include "scene/document_tree.h"
#include "scene/record_descriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The reader's lookup through a description's index: each named row found by its name and
// where the document shows it (as the number of its field), the rows
// without a name by no name.
template <const auto& Description>
void expectEveryNamedRowFoundAndNoNearMiss()
{
    const NameTableView& names = kDescriptionNames<Description>;
    for (std::size_t k = 0; k < std::size(Description); ++k) {
        // The copy as a std::string lets the near misses below be made by appending, cutting and
        // changing letters.
        const std::string name(Description[k].name);
        SCOPED_TRACE(name);
        // findRow takes the place of a name as a flag: true looks among the attributes, false
        // among the other kinds, such as lists and accessors.
        const bool attribute = nameKindOf(Description[k]) == NameKind::Attribute;
        // The empty string must not match a row without a name, even though the two strings are
        // equal. The continue is needed because the checks below expect a hit, and because size()
        // - 1 would wrap round for an empty string.
        if (name.empty()) {
            EXPECT_EQ(findRow(names, name, attribute), NameTableView::kNoRow);
            continue;
        }
        // The index numbers its rows by field and not by their place in the description, so the
        // result is compared with the field and not with k. A row at k = 0 whose field has the
        // number 3 must be found as 3.
        EXPECT_EQ(findRow(names, name, attribute), static_cast<std::size_t>(Description[k].field));
        // The right spelling in the wrong place is a miss. This also keeps a description from
        // using one name both for an attribute and for another kind.
        EXPECT_EQ(findRow(names, name, !attribute), NameTableView::kNoRow);
        // One letter too many here and one too few below catch a lookup that compares only part of
        // the name: "Order" becomes "Orders" and "Orde". For this to hold, a description must not
        // have both a name and the same name with an "s" in the same place, so adding such a pair
        // makes the test fail.
        EXPECT_EQ(findRow(names, name + "s", attribute), NameTableView::kNoRow);
        EXPECT_EQ(findRow(names, name.substr(0, name.size() - 1), attribute), NameTableView::kNoRow);
        for (std::size_t at = 0; at < name.size(); ++at) {
            std::string changed = name;
            // Flipping the bit 0x20 changes the case of a letter and turns a digit into a control
            // character, so the copy differs from the name in exactly one place. "Name" gives
            // "name", "NAme", "NaMe" and "NamE", and none of them may be found: case counts at
            // each position. The operator works on int, hence the cast back to char.
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            EXPECT_EQ(findRow(names, changed, attribute), NameTableView::kNoRow) << changed;
        }
    }
}

// The description is a template argument, so each call is an instance of its own and the
// descriptions cannot be run through in a loop. A new description is covered only once it has a
// line here.
TEST(RecordDescriptions, EachDescriptionsIndexFindsItsNamedRowsAndNothingElse)
{
    expectEveryNamedRowFoundAndNoNearMiss<kFormatArgumentDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kTextureDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kTexBlockDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kUnknownEntryDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kLayerOptionDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kVariableDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kTextureAssignmentDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kLightConfigDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kModelBlockDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kDebugEntryDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kSceneCallDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kSceneEntryDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kLayoutDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kHeaderDescription>();
    expectEveryNamedRowFoundAndNoNearMiss<kDocumentDescription>();
}

// A name of an element of the tree with the kind of its value and whether
// every element shows it, as the schema of the document gives them.
struct NameInTheTree {
    // The key for namesOfElement; an element without a table stops the test at its first
    // assertion.
    std::string_view element;
    std::string_view name;
    // Serves twice: as the expected kind, and to choose whether findRow looks among the
    // attributes. An attribute taken for something else therefore shows up as a name not found,
    // while a List taken for an AccessorList shows up as a differing kind.
    NameKind kind;
    ValueKind value;
    Shown shown;
    // Left out for names that are not lists; the empty view then checks that the row names no
    // items either.
    std::string_view itemName{};  // of a list
};

// Holds no state; it only gives the suites below one test body to run with their own values.
class EachNameOfTheTree : public testing::TestWithParam<NameInTheTree> {};

TEST_P(EachNameOfTheTree, KeepsTheKindOfItsValueAndWhetherItIsShown)
{
    const NameInTheTree& expected = GetParam();
    const NameTableView* names = namesOfElement(expected.element);
    // Fatal, because the lines below go through the pointer.
    ASSERT_NE(names, nullptr);
    const std::size_t row = findRow(*names, expected.name, expected.kind == NameKind::Attribute);
    // Fatal as well: kNoRow is no valid index into rows.
    ASSERT_NE(row, NameTableView::kNoRow);
    EXPECT_EQ(names->rows[row].kind, expected.kind);
    EXPECT_EQ(names->rows[row].value, expected.value);
    EXPECT_EQ(names->rows[row].shown, expected.shown);
    EXPECT_EQ(names->rows[row].itemName, expected.itemName);
    // The items of a list are elements of the tree; accessor items have no
    // names of their own.
    if (expected.kind == NameKind::List) {
        // The name of the items must lead to a table in turn, so that a reader can descend:
        // TexBlocks names TexBlock, whose Textures names Texture.
        EXPECT_NE(namesOfElement(expected.itemName), nullptr);
    } else if (expected.kind == NameKind::AccessorList) {
        EXPECT_EQ(namesOfElement(expected.itemName), nullptr);
    }
}

// The root shows the header: its Layout and its lists; the Layout the
// layout's type, the header's NumRenderSlots and the form's version.
INSTANTIATE_TEST_SUITE_P(
    RootAndLayout, EachNameOfTheTree,
    testing::Values(NameInTheTree{"SceneFile", "Layout", NameKind::Element, ValueKind::Record, Shown::Always},
                    NameInTheTree{"SceneFile", "SceneEntries", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "SceneEntry"},
                    NameInTheTree{"SceneFile", "SceneCalls", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "SceneCall"},
                    NameInTheTree{"SceneFile", "DebugEntries", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "DebugEntry"},
                    NameInTheTree{"SceneFile", "UnknownEntriesCL0405", NameKind::AccessorList, ValueKind::List,
                                  Shown::WhenSet, "UnknownAccessor"},
                    NameInTheTree{"Layout", "Type", NameKind::Attribute, ValueKind::Marker, Shown::Always},
                    NameInTheTree{"Layout", "NumRenderSlots", NameKind::Attribute, ValueKind::Word, Shown::Always},
                    NameInTheTree{"Layout", "Version", NameKind::Attribute, ValueKind::Marker, Shown::Always}));

// Both elements have an accessor, but it is shown by different rules: ValueAccessor stands in each
// DebugEntry, CallbackAccessor in a SceneCall only when set. The same goes for the attribute
// TargetEntry.
INSTANTIATE_TEST_SUITE_P(
    CallsAndDebugEntries, EachNameOfTheTree,
    testing::Values(NameInTheTree{"DebugEntry", "VarName", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"DebugEntry", "LayerName", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"DebugEntry", "VarType", NameKind::Attribute, ValueKind::VariableType,
                                  Shown::Always},
                    NameInTheTree{"DebugEntry", "ValueAccessor", NameKind::Accessor, ValueKind::Accessor,
                                  Shown::Always},
                    NameInTheTree{"SceneCall", "TargetEntry", NameKind::Attribute, ValueKind::EntryReference,
                                  Shown::WhenSet},
                    NameInTheTree{"SceneCall", "CallbackAccessor", NameKind::Accessor, ValueKind::Accessor,
                                  Shown::WhenSet}));

// Texture appears both as the item of a list and as an element with names of its own. Its
// FormatArguments is an AccessorList, so the item name must lead to no table, unlike the item
// names of the two lists of TexBlock.
INSTANTIATE_TEST_SUITE_P(
    TexBlocksAndTextures, EachNameOfTheTree,
    testing::Values(NameInTheTree{"TexBlock", "Name", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"TexBlock", "Textures", NameKind::List, ValueKind::List, Shown::WhenSet, "Texture"},
                    NameInTheTree{"TexBlock", "TextureAssignments", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "TextureAssignment"},
                    NameInTheTree{"Texture", "NameFormat", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"Texture", "FormatArguments", NameKind::AccessorList, ValueKind::List,
                                  Shown::WhenSet, "FormatArgumentAccessor"}));

// These are the same fifteen names that the order test below expects. A name added to the table
// makes that test fail but not this suite, which looks only for the names it lists, so a new name
// needs an entry in both places.
INSTANTIATE_TEST_SUITE_P(
    ModelBlocks, EachNameOfTheTree,
    testing::Values(
        NameInTheTree{"ModelBlock", "NameFormat", NameKind::Attribute, ValueKind::Offset, Shown::Always},
        NameInTheTree{"ModelBlock", "RenderSlot", NameKind::Attribute, ValueKind::Signed, Shown::Always},
        NameInTheTree{"ModelBlock", "Order", NameKind::Attribute, ValueKind::Signed, Shown::Always},
        NameInTheTree{"ModelBlock", "LevelOfDetail", NameKind::Attribute, ValueKind::Signed, Shown::Always},
        NameInTheTree{"ModelBlock", "FormatArguments", NameKind::AccessorList, ValueKind::List, Shown::WhenSet,
                      "FormatArgumentAccessor"},
        NameInTheTree{"ModelBlock", "NearClipAccessor", NameKind::Accessor, ValueKind::Accessor, Shown::WhenSet},
        NameInTheTree{"ModelBlock", "FarClipAccessor", NameKind::Accessor, ValueKind::Accessor, Shown::WhenSet},
        NameInTheTree{"ModelBlock", "MorphWeightsAccessor", NameKind::Accessor, ValueKind::Accessor, Shown::WhenSet},
        NameInTheTree{"ModelBlock", "MorphWeightsCountAccessor", NameKind::Accessor, ValueKind::Accessor,
                      Shown::WhenSet},
        NameInTheTree{"ModelBlock", "ModelTransformAccessor", NameKind::Accessor, ValueKind::Accessor, Shown::WhenSet},
        NameInTheTree{"ModelBlock", "ModelDrawStatusAccessor", NameKind::Accessor, ValueKind::Accessor,
                      Shown::WhenSet},
        NameInTheTree{"ModelBlock", "ModelColorAccessor", NameKind::Accessor, ValueKind::Accessor, Shown::WhenSet},
        NameInTheTree{"ModelBlock", "LayerOptions", NameKind::List, ValueKind::List, Shown::WhenSet, "LayerOption"},
        NameInTheTree{"ModelBlock", "Variables", NameKind::List, ValueKind::List, Shown::WhenSet, "Variable"},
        NameInTheTree{"ModelBlock", "LightConfig", NameKind::Element, ValueKind::Record, Shown::WhenSet}));

// The schema lists an element's names in the order of its table, by
// field, and Kelpdump prints a model block's names in this order (the
// order of its words in the record is another).
TEST(DocumentTree, ListsTheModelBlocksNamesInTheOrderOfItsElement)
{
    const NameTableView* names = namesOfElement("ModelBlock");
    ASSERT_NE(names, nullptr);
    std::vector<std::string_view> inOrder;
    // Walks the rows as they are stored. Row numbers are field numbers, so a field without a name
    // can still take up a row and is passed over here.
    for (const NameRowView& row : names->rows) {
        if (!row.name.empty()) inOrder.push_back(row.name);
    }
    // Whole vectors are compared, so a missing, added or swapped name fails. The order is not
    // grouped by kind: the list FormatArguments stands before the accessors, the list LayerOptions
    // after them.
    EXPECT_EQ(inOrder, (std::vector<std::string_view>{
                           "NameFormat", "RenderSlot", "Order", "LevelOfDetail", "FormatArguments", "NearClipAccessor",
                           "FarClipAccessor", "MorphWeightsAccessor", "MorphWeightsCountAccessor",
                           "ModelTransformAccessor", "ModelDrawStatusAccessor", "ModelColorAccessor", "LayerOptions",
                           "Variables", "LightConfig"}));
}

// The morph accessors are names of FIFA2005 and later, the light
// configuration of FIFA2003 alone.
TEST(DocumentTree, ReadsTheModelBlocksGatedNamesInTheirLayoutsOnly)
{
    const NameTableView* names = namesOfElement("ModelBlock");
    ASSERT_NE(names, nullptr);
    // False can mean that the name is missing or that the layout does not read it. The names asked
    // for below are each expected in at least one layout, which tells the two apart: a lost
    // MorphWeightsAccessor fails at FIFA2005, a lost LightConfig at FIFA2003. The fixed false
    // given to findRow limits the lookup to names that are not attributes.
    const auto readIn = [&](std::string_view name, SceneVersion version) {
        const std::size_t row = findRow(*names, name, false);
        return row != NameTableView::kNoRow && names->rows[row].readIn(version);
    };
    // This array and the two below run in parallel. For k = 2, FIFA2005, the morph accessors are
    // expected and the light configuration is not. The loop is bounded by this array alone, so a
    // layout added here needs a value in the other two as well.
    const SceneVersion versions[] = {SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005,
                                     SceneVersion::CL0405, SceneVersion::FIFA06};
    const bool morphs[] = {false, false, true, true, true};
    const bool light[] = {true, false, false, false, false};
    for (std::size_t k = 0; k < std::size(versions); ++k) {
        SCOPED_TRACE(std::string(versionName(versions[k])));
        EXPECT_EQ(readIn("MorphWeightsAccessor", versions[k]), morphs[k]);
        EXPECT_EQ(readIn("MorphWeightsCountAccessor", versions[k]), morphs[k]);
        EXPECT_EQ(readIn("LightConfig", versions[k]), light[k]);
        // A name read in each of these layouts is the counter-check: a false above then comes from
        // the gate of that name and not from a layout that is refused altogether.
        EXPECT_TRUE(readIn("NearClipAccessor", versions[k]));
    }
}

// An attribute is not necessarily shown: BoundingCenter and BoundingRadius appear only when set,
// the other four attributes always. RenderSlot is also a name of ModelBlock; the lookup starts
// from the element, so each is found in its own table.
INSTANTIATE_TEST_SUITE_P(
    SceneEntries, EachNameOfTheTree,
    testing::Values(NameInTheTree{"SceneEntry", "Name", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"SceneEntry", "PoolName", NameKind::Attribute, ValueKind::Offset, Shown::Always},
                    NameInTheTree{"SceneEntry", "ObjectId", NameKind::Attribute, ValueKind::Signed, Shown::Always},
                    NameInTheTree{"SceneEntry", "BoundingCenter", NameKind::Attribute, ValueKind::Point,
                                  Shown::WhenSet},
                    NameInTheTree{"SceneEntry", "BoundingRadius", NameKind::Attribute, ValueKind::Float,
                                  Shown::WhenSet},
                    NameInTheTree{"SceneEntry", "RenderSlot", NameKind::Attribute, ValueKind::Signed, Shown::Always},
                    NameInTheTree{"SceneEntry", "KValueAccessor", NameKind::Accessor, ValueKind::Accessor,
                                  Shown::WhenSet},
                    NameInTheTree{"SceneEntry", "TexBlocks", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "TexBlock"},
                    NameInTheTree{"SceneEntry", "ModelBlocks", NameKind::List, ValueKind::List, Shown::WhenSet,
                                  "ModelBlock"}));

}  // namespace
