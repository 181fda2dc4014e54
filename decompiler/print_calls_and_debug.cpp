/*
 * Prints three lists of a scene document: the scene calls, the debug entries and the unknown
 * entries. Each public function opens a container at level 1 and walks the array given by a count
 * and an offset in the header, handing every record to a printer for one element at level 2. They
 * do not test for a count of 0 themselves; printSceneDocument does that before it calls them. Text
 * goes to scene.out, and oddities are counted in scene.findings, which can be changed through the
 * const reference.
 */
#include "decompiler/accessor_text.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

// The name of scene entry `index`, read from its record; a call may name an
// index past the entry array.
std::string_view entryName(const Decompilation& scene, std::uint32_t index)
{
    // Valid indexes run from 0 to SceneEntryCount - 1: with 3 entries, 2 is looked up and 3 gets
    // the marker. Without this test the offset below would lead past the array, and unrelated
    // bytes would be read as an entry.
    if (index >= scene.header[HeaderField::SceneEntryCount]) {
        ++scene.findings.unresolvedEntries;
        return kUnresolvedEntryMarker;
    }
    const std::span<const EntryField> layout = entryLayout(scene.version);
    // Entries lie back to back, and their size depends on the layout. With the array at 100 and
    // records of 80 bytes, entry 2 starts at 260. The index is widened first because a 32-bit
    // product could wrap round to a wrong place in the file.
    const std::uint64_t offset =
        scene.header[HeaderField::SceneEntriesOffset] + std::uint64_t{index} * recordSize(layout);
    return scene.file.stringAt(scene.file.recordAt(offset, layout)[EntryField::NameOffset]);
}

constexpr std::string_view kSceneCallElement = listRowOf<kHeaderDescription>(HeaderField::SceneCallsOffset).items.name;

// A call of an entry shows the entry's name as its TargetEntry, the row of
// its kind; a call of an accessor shows the accessor as its
// CallbackAccessor, the row of its target.
void printSceneCall(const Decompilation& scene, const RecordWords<SceneCallField>& call)
{
    TextSink& out = scene.out;
    // CallKind decides how CallTarget is read: as an index into the scene entries for
    // kCallKindEntry, as an accessor for any other value.
    if (call[SceneCallField::CallKind] == kCallKindEntry) {
        // On one line: <SceneCall TargetEntry="name"></SceneCall>
        static constexpr auto beforeTarget = textBeforeAttribute<kSceneCallDescription, 0, 2, kSceneCallElement>();
        // The end tag is built with indent 0 because it continues the line of the start tag;
        // spaces here would become content of the element.
        static constexpr auto afterTarget = joinedText({"\">", endTagLine(0, kSceneCallElement).text()});
        out.put(beforeTarget.text());
        // The name comes from the file and may hold characters such as & or a quote, which would
        // break the attribute if put unescaped.
        putEscaped(out, entryName(scene, call[SceneCallField::CallTarget]));
        out.put(afterTarget.text());
    } else {
        static constexpr auto startTag = startTagLine(2, kSceneCallElement);
        out.put(startTag.text());
        // The accessor is a child element, so it stands one level below the call's own tags at
        // level 2.
        putAccessorLine(scene, indent(3), rowOf<kSceneCallDescription>(SceneCallField::CallTarget)->name,
                        call[SceneCallField::CallTarget]);
        static constexpr auto endTag = endTagLine(2, kSceneCallElement);
        out.put(endTag.text());
    }
}

constexpr std::string_view kDebugEntryElement = listRowOf<kHeaderDescription>(HeaderField::DebugEntriesOffset).items.name;

void printDebugEntry(const Decompilation& scene, const RecordWords<DebugEntryField>& entry)
{
    // A wrong marker is counted for the warnings but does not stop the run: the entry is printed
    // as it was read.
    if (entry[DebugEntryField::DebugEntryEndMarker] != kDebugEntryEndMarker) ++scene.findings.wrongDebugEntryEndMarkers;
    printRecordElement<kDebugEntryDescription, 2, kDebugEntryElement>(scene, entry);
}

}  // namespace

void printSceneCalls(const Decompilation& scene)
{
    printListContainer<kHeaderDescription, HeaderField::SceneCallsOffset, 1>(scene, [&] {
        forEachRecord(scene, "SceneCallCount", scene.header[HeaderField::SceneCallCount],
                      scene.header[HeaderField::SceneCallsOffset], sceneCallLayout(scene.version),
                      [&](const RecordWords<SceneCallField>& call) { printSceneCall(scene, call); });
    });
}

void printDebugEntries(const Decompilation& scene)
{
    printListContainer<kHeaderDescription, HeaderField::DebugEntriesOffset, 1>(scene, [&] {
        forEachRecord(scene, "DebugEntryCount", scene.header[HeaderField::DebugEntryCount],
                      scene.header[HeaderField::DebugEntriesOffset], debugEntryLayout(scene.version),
                      [&](const RecordWords<DebugEntryField>& entry) { printDebugEntry(scene, entry); });
    });
}

void printUnknownEntries(const Decompilation& scene)
{
    // The layout must have this list at all, so printSceneDocument also asks hasUnknownEntries
    // before it calls this function.
    printListContainer<kHeaderDescription, HeaderField::UnknownEntriesOffset, 1>(scene, [&] {
        forEachRecord(scene, "UnknownEntryCount", scene.header[HeaderField::UnknownEntryCount],
                      scene.header[HeaderField::UnknownEntriesOffset], unknownEntryLayout(scene.version),
                      [&](const RecordWords<UnknownEntryField>& entry) {
                          printAccessorElement<kUnknownEntryDescription>(scene, 2, entry);
                      });
    });
}
