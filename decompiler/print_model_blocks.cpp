/*
 * Prints the model blocks of one scene entry. printModelBlocks walks the entry's block array, and
 * printModelBlock writes a block in a fixed order: start tag with attributes, format arguments,
 * accessors, layer options, variables, light configuration, end tag. The element and attribute
 * names come from the description tables. A block's lists and its light configuration are not
 * inside its record but are reached through offsets stored there.
 */
#include "decompiler/accessor_text.h"
#include "decompiler/number_text.h"
#include "decompiler/print_name_patterns.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

#include <cstddef>
#include <utility>

namespace {

using M = ModelBlockField;

constexpr std::string_view kModelBlockElement =
    listRowOf<kSceneEntryDescription>(EntryField::ModelBlocksOffset).items.name;
// The whole row is kept, not just its name, because printModelBlock also asks it which versions
// hold the field. The dereference happens at compile time, so a description that lacks the row
// does not build.
constexpr auto& kLightConfigRow = *rowOf<kModelBlockDescription>(M::LightConfigOffset);
// These names are objects at namespace scope, not literals in the calls, because printElementList
// takes its item name as a reference template argument, which needs an object with static storage.
constexpr std::string_view kLayerOptionElement = listRowOf<kModelBlockDescription>(M::LayerOptionsOffset).items.name;
constexpr std::string_view kVariableElement = listRowOf<kModelBlockDescription>(M::VariablesOffset).items.name;
constexpr std::string_view kLightConfigElement = kLightConfigRow.name;

// The start tag up to the value of its first attribute, the name format.
constexpr auto kModelBlockStart = joinedText(
    {indent(4), "<", kModelBlockElement, " ", rowOf<kModelBlockDescription>(M::NameFormatOffset)->name, "=\""});
constexpr auto kModelBlockEnd = endTagLine(4, kModelBlockElement);

// The attribute of row `K` after the name format, as every record's
// element puts it.
template <std::size_t K>
void putAttributeAfterNameFormat(const Decompilation& scene, const RecordWords<M>& block)
{
    // Decided at compile time for each row, so a row that is no attribute yields an empty
    // function. The name format is left out because putModelBlockStart has already written it, and
    // XML forbids the same attribute twice in one tag.
    if constexpr (shownAsAttribute<kModelBlockDescription>(K) && kModelBlockDescription[K].field != M::NameFormatOffset) {
        putRow<false, kModelBlockDescription, K, 4, kModelBlockElement>(scene, block);
    }
}

// Its start tag: the name format ("(null)" for none), then the other
// attributes.
void putModelBlockStart(const Decompilation& scene, const RecordWords<M>& block)
{
    scene.out.put(kModelBlockStart.text());
    // kModelBlockStart stops just after the opening quote, so the value has to come next; the
    // closing quote is left to the text put after it.
    putNameFormat(scene, block[M::NameFormatOffset]);
    // The comma fold runs from index 0 upwards, which keeps the attributes in the order of the
    // description: a table of three rows would give calls for K = 0, 1 and 2.
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (putAttributeAfterNameFormat<K>(scene, block), ...);
    }(std::make_index_sequence<std::size(kModelBlockDescription)>());
    static constexpr auto afterAttributes = textAfterAttributes<kModelBlockDescription, 4, kModelBlockElement>();
    scene.out.put(afterAttributes.text());
}

// The list `ListField`, when it has items: its container and an element
// of `ItemDescription`, named `Item`, per item; the records are counted
// under `countName`.
template <auto ListField, const auto& ItemDescription, const std::string_view& Item, typename ItemField>
void printElementList(const Decompilation& scene, const RecordWords<M>& block, std::string_view countName,
                      std::span<const ItemField> itemLayout)
{
    // The count field is found from the list's offset field, so a caller cannot pair a list with
    // the wrong count. With a count of 0 not even the container is written, and the offset is not
    // used.
    const std::uint32_t count = block[countRowOf<kModelBlockDescription>(ListField).field];
    if (count == 0) return;
    printListContainer<kModelBlockDescription, ListField, 5>(scene, [&] {
        forEachRecord(scene, countName, count, block[ListField], itemLayout, [&](const RecordWords<ItemField>& item) {
            printRecordElement<ItemDescription, 6, Item>(scene, item);
        });
    });
}

// There is one record at most, so it has no count and no container, and the offset leads straight
// to it. The caller must rule out offset 0, which means that the block has none.
void printLightConfig(const Decompilation& scene, std::uint32_t offset)
{
    printRecordElement<kLightConfigDescription, 5, kLightConfigElement>(
        scene, scene.file.recordAt(offset, lightConfigLayout(scene.version)));
}

void printModelBlock(const Decompilation& scene, const RecordWords<ModelBlockField>& block)
{
    putModelBlockStart(scene, block);
    // printFormatArguments writes its start and end tags whatever the count, so this test is what
    // keeps an empty element out of the document.
    if (block[M::FormatArgumentCount] != 0) {
        printFormatArguments(scene, block[M::FormatArgumentCount], block[M::FormatArgumentsOffset], 5);
    }
    // The accessors that the layout holds and that name one.
    putRows<true, kModelBlockDescription, 4, kModelBlockElement>(scene, block);
    printElementList<M::LayerOptionsOffset, kLayerOptionDescription, kLayerOptionElement>(
        scene, block, "LayerOptionCount", layerOptionLayout(scene.version));
    printElementList<M::VariablesOffset, kVariableDescription, kVariableElement>(scene, block, "VariableCount",
                                                                                 variableLayout(scene.version));
    // Only FIFA2003 model blocks have a light configuration.
    if (kLightConfigRow.heldIn(scene.version) && block[M::LightConfigOffset] != 0) {
        printLightConfig(scene, block[M::LightConfigOffset]);
        // The tally is null unless the caller asked for one. The list records are counted under
        // the name given to forEachRecord; this record is read directly and so has to be counted
        // here.
        if (scene.tally) ++scene.tally->lightConfigs;
    }
    scene.out.put(kModelBlockEnd.text());
}

}  // namespace

void printModelBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry)
{
    const std::span<const ModelBlockField> layout = modelBlockLayout(scene.version);
    // printSceneEntry calls this only for a ModelBlockCount other than 0. The container stands at
    // level 3, the blocks at 4, their lists at 5 and the list items at 6, and these numbers have
    // to change together.
    printListContainer<kSceneEntryDescription, EntryField::ModelBlocksOffset, 3>(scene, [&] {
        forEachRecord(scene, "ModelBlockCount", entry[EntryField::ModelBlockCount],
                      entry[EntryField::ModelBlocksOffset], layout,
                      [&](const RecordWords<ModelBlockField>& block) { printModelBlock(scene, block); });
    });
}
