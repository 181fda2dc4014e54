#include "decompiler/print_scene_document.h"

#include "decompiler/decompilation.h"
#include "decompiler/file_warnings.h"
#include "decompiler/number_text.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/scene_file_refusal.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

// The FIFA06 layer and variable names are looked up through their slots when
// printed; the tables must still fit in the file.
void checkNameTables(const Decompilation& scene)
{
    const std::uint32_t layerNames = scene.header[HeaderField::LayerNameCount];
    const std::uint32_t variableNames = scene.header[HeaderField::VariableNameCount];
    // A count of 0 needs no table. Otherwise that many slots of kNameSlotSize must fit in the
    // file, which is tested here, before any entry is printed, and not at the first lookup.
    if (layerNames != 0) requireRecordsFit(scene.file, "LayerNameCount", layerNames, kNameSlotSize);
    if (variableNames != 0) requireRecordsFit(scene.file, "VariableNameCount", variableNames, kNameSlotSize);
}

constexpr std::string_view kRootElement = rowOf<kDocumentDescription>(DocumentField::SceneFile)->name;
constexpr std::string_view kLayoutElement = rowOf<kHeaderDescription>(HeaderField::Layout)->name;

// The texts of the root's start and end and of the Layout line around its
// three values: <SceneFile>, <Layout Type="..." NumRenderSlots="..."
// Version="..."></Layout>, </SceneFile>.
constexpr auto kRootStart = startTagLine(0, kRootElement);
constexpr auto kRootEnd = endTagLine(0, kRootElement);
// Subtracting the table's start from the row's address gives the row's index at compile time: 2
// for the third row.
template <LayoutField Field>
constexpr auto kBeforeLayoutValue =
    textBeforeAttribute<kLayoutDescription, rowOf<kLayoutDescription>(Field) - kLayoutDescription, 1, kLayoutElement>();
constexpr auto kLayoutEnd = joinedText({"\">", endTagLine(0, kLayoutElement).text()});

}  // namespace

std::uint64_t documentSizeLimit(std::uint64_t inputSize)
{
    // An input of 1 MiB may produce 256 + 16 = 272 MiB; the fixed part leaves room for the
    // document of a very small file.
    return 256 * inputSize + (std::uint64_t{16} << 20);
}

SceneVersion printSceneDocument(std::span<const std::uint8_t> sceneFile, const GameModule& module, TextSink& out,
                                Warnings& warnings, SceneTally* tally)
{
    // Must stay ahead of the first put, so that a refused file leaves the sink untouched.
    requireSceneFile(sceneFile);
    const SceneBytes file{sceneFile};
    // The empty braces leave members such as the header and the accessor names to be filled in
    // below, once the version tells how to read them.
    Decompilation scene{file, detectVersion(file), {}, {}, module, out, {}, tally};

    out.put(kRootStart.text());
    out.put(kBeforeLayoutValue<LayoutField::Type>.text());
    out.put(versionName(scene.version));
    // Without a known layout the header cannot be read, so the Layout line goes without
    // NumRenderSlots and the document ends after it.
    if (scene.version == SceneVersion::None) {
        out.put(kBeforeLayoutValue<LayoutField::Version>.text());
        out.put(kDocumentFormVersion);
        out.put(kLayoutEnd.text());
        out.put(kRootEnd.text());
        addFileWarnings(scene, warnings);
        return scene.version;
    }

    scene.header = readHeader(scene.file, scene.version);
    if (scene.header[HeaderField::HeaderEndMarker] != kHeaderEndMarker) ++scene.findings.wrongHeaderEndMarkers;
    out.put(kBeforeLayoutValue<LayoutField::NumRenderSlots>.text());
    // Read as signed, so stored bits of 0xFFFFFFFF are printed as -1.
    putDecimal(out, scene.header.asSigned(HeaderField::NumRenderSlots));
    out.put(kBeforeLayoutValue<LayoutField::Version>.text());
    out.put(kDocumentFormVersion);
    out.put(kLayoutEnd.text());

    // A layout either has name tables, whose slots are looked up during printing, or an accessor
    // name table, which is loaded now because the printers below need it.
    if (hasNameTables(scene.version)) {
        checkNameTables(scene);
    } else {
        scene.accessorNames = loadAccessorNames(scene.file, scene.header[HeaderField::AccessorNameCount],
                                                scene.header[HeaderField::AccessorNameTableOffset]);
    }

    // An empty list leaves no element behind, and the printers depend on these tests. The order of
    // the calls is the order of the lists in the document.
    if (scene.header[HeaderField::SceneEntryCount] != 0) printSceneEntries(scene);
    if (scene.header[HeaderField::SceneCallCount] != 0) printSceneCalls(scene);
    if (scene.header[HeaderField::DebugEntryCount] != 0) printDebugEntries(scene);
    if (hasUnknownEntries(scene.version) && scene.header[HeaderField::UnknownEntryCount] != 0) {
        printUnknownEntries(scene);
    }
    out.put(kRootEnd.text());
    // Comes after the lists because their printers raise the counters as they go; any earlier, the
    // warnings would miss what they found.
    addFileWarnings(scene, warnings);
    return scene.version;
}
