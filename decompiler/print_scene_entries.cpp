#include "decompiler/accessor_text.h"
#include "decompiler/float_text.h"
#include "decompiler/number_text.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"

#include <bit>

namespace {

using E = EntryField;

// Printed in this order, which is not the order of the record.
constexpr AccessorElement<EntryField> kEntryAccessors[] = {
    {E::DrawStatusAccessor, nameOf(kSceneEntryNames, SceneEntryItem::DrawStatusAccessor)},
    {E::TransformAccessor, nameOf(kSceneEntryNames, SceneEntryItem::TransformAccessor)},
    {E::ObjectDataAccessor, nameOf(kSceneEntryNames, SceneEntryItem::ObjectDataAccessor)},
    {E::InitAccessor, nameOf(kSceneEntryNames, SceneEntryItem::InitAccessor)},
    {E::PreRenderAccessor, nameOf(kSceneEntryNames, SceneEntryItem::PreRenderAccessor)},
    {E::PurgeAccessor, nameOf(kSceneEntryNames, SceneEntryItem::PurgeAccessor)},
    {E::ObjectIdAccessor, nameOf(kSceneEntryNames, SceneEntryItem::ObjectIdAccessor)},
    {E::PoseAccessor, nameOf(kSceneEntryNames, SceneEntryItem::PoseAccessor)},
    {E::KValueAccessor, nameOf(kSceneEntryNames, SceneEntryItem::KValueAccessor)},
};

void putFloatWord(TextSink& out, std::uint32_t word)
{
    putFloat(out, std::bit_cast<float>(word));
}

void printStartLine(const Decompilation& scene, std::span<const EntryField> layout, const RecordWords<EntryField>& entry)
{
    TextSink& out = scene.out;
    out.put("        <SceneEntry Name=\"");
    putEscaped(out, scene.file.stringAt(entry[E::NameOffset]));
    // Whether there is a pool name follows the record size, not a value.
    if (hasField(layout, E::PoolNameOffset)) {
        out.put("\" PoolName=\"");
        putEscaped(out, scene.file.stringAt(entry[E::PoolNameOffset]));
    }
    out.put("\" ObjectId=\"");
    putDecimal(out, entry.asSigned(E::ObjectId));
    if (entry[E::HasBounds] != 0) {
        out.put("\" BoundingCenter=\"");
        putFloatWord(out, entry[E::BoundingCenterX]);
        out.put(',');
        putFloatWord(out, entry[E::BoundingCenterY]);
        out.put(',');
        putFloatWord(out, entry[E::BoundingCenterZ]);
        out.put("\" BoundingRadius=\"");
        putFloatWord(out, entry[E::BoundingRadius]);
    }
    out.put("\" RenderSlot=\"");
    putDecimal(out, entry.asSigned(E::RenderSlot));
    out.put("\">\n");
}

}  // namespace

void printSceneEntries(const Decompilation& scene)
{
    const std::span<const EntryField> layout = entryLayout(scene.version);
    scene.out.put("    <SceneEntries>\n");
    forEachRecord(scene, "SceneEntryCount", scene.header[HeaderField::SceneEntryCount],
                  scene.header[HeaderField::SceneEntriesOffset], layout, [&](const RecordWords<EntryField>& entry) {
                      if (entry[E::EntryEndMarker] != kEntryEndMarker) ++scene.findings.wrongEntryEndMarkers;
                      printStartLine(scene, layout, entry);
                      if (scene.tally) scene.tally->entryNames.push_back(scene.file.stringAt(entry[E::NameOffset]));
                      putOptionalAccessorLines<EntryField>(scene, indent(3), layout, entry, kEntryAccessors);
                      if (entry[E::TexBlockCount] != 0) printTexBlocks(scene, entry);
                      if (entry[E::ModelBlockCount] != 0) printModelBlocks(scene, entry);
                      scene.out.put("        </SceneEntry>\n");
                  });
    scene.out.put("    </SceneEntries>\n");
}
