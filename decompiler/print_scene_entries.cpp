#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

using E = EntryField;

constexpr std::string_view kSceneEntryElement = listRowOf<kHeaderDescription>(HeaderField::SceneEntriesOffset).items.name;
constexpr int kEntryLevel = 2;

// The start tag, its attributes in the order of the description: PoolName
// as the record's size says, even when empty; the bounds only when
// HasBounds is not 0. Then the accessors that name one, in the order of the
// description, which is not the record's, the lists that have items and the
// end tag.
void printSceneEntry(const Decompilation& scene, const RecordWords<EntryField>& entry)
{
    putRows<false, kSceneEntryDescription, kEntryLevel, kSceneEntryElement>(scene, entry);
    static constexpr auto afterAttributes =
        textAfterAttributes<kSceneEntryDescription, kEntryLevel, kSceneEntryElement>();
    scene.out.put(afterAttributes.text());
    putRows<true, kSceneEntryDescription, kEntryLevel, kSceneEntryElement>(scene, entry);
    if (entry[E::TexBlockCount] != 0) printTexBlocks(scene, entry);
    if (entry[E::ModelBlockCount] != 0) printModelBlocks(scene, entry);
    static constexpr auto endTag = endTagLine(kEntryLevel, kSceneEntryElement);
    scene.out.put(endTag.text());
}

}  // namespace

void printSceneEntries(const Decompilation& scene)
{
    const std::span<const EntryField> layout = entryLayout(scene.version);
    printListContainer<kHeaderDescription, HeaderField::SceneEntriesOffset, 1>(scene, [&] {
        forEachRecord(scene, "SceneEntryCount", scene.header[HeaderField::SceneEntryCount],
                      scene.header[HeaderField::SceneEntriesOffset], layout, [&](const RecordWords<EntryField>& entry) {
                          if (entry[E::EntryEndMarker] != kEntryEndMarker) ++scene.findings.wrongEntryEndMarkers;
                          if (scene.tally) scene.tally->entryNames.push_back(scene.file.stringAt(entry[E::NameOffset]));
                          printSceneEntry(scene, entry);
                      });
    });
}
