#include "decompiler/accessor_text.h"
#include "decompiler/number_text.h"
#include "decompiler/print_name_patterns.h"
#include "decompiler/record_arrays.h"
#include "decompiler/record_elements.h"
#include "decompiler/record_printers.h"
#include "decompiler/xml_escape.h"
#include "scene/document_names.h"
#include "scene/record_descriptions.h"

namespace {

using M = ModelBlockField;

// Each printed only when the layout has it and it names an accessor.
constexpr AccessorElement<ModelBlockField> kModelBlockAccessors[] = {
    {M::NearClipAccessor, nameOf(kModelBlockNames, ModelBlockItem::NearClipAccessor)},
    {M::FarClipAccessor, nameOf(kModelBlockNames, ModelBlockItem::FarClipAccessor)},
    {M::MorphWeightsAccessor, nameOf(kModelBlockNames, ModelBlockItem::MorphWeightsAccessor)},
    {M::MorphWeightsCountAccessor, nameOf(kModelBlockNames, ModelBlockItem::MorphWeightsCountAccessor)},
    {M::ModelTransformAccessor, nameOf(kModelBlockNames, ModelBlockItem::ModelTransformAccessor)},
    {M::ModelDrawStatusAccessor, nameOf(kModelBlockNames, ModelBlockItem::ModelDrawStatusAccessor)},
    {M::ModelColorAccessor, nameOf(kModelBlockNames, ModelBlockItem::ModelColorAccessor)},
};

constexpr std::string_view kLayerOptionElement = nameRow(kModelBlockNames, ModelBlockItem::LayerOptions).itemName;
constexpr std::string_view kVariableElement = nameRow(kModelBlockNames, ModelBlockItem::Variables).itemName;
constexpr std::string_view kLightConfigElement = nameOf(kModelBlockNames, ModelBlockItem::LightConfig);

void printLightConfig(const Decompilation& scene, std::uint32_t offset)
{
    printRecordElement<kLightConfigDescription, 5, kLightConfigElement>(
        scene, scene.file.recordAt(offset, lightConfigLayout(scene.version)));
}

void printModelBlock(const Decompilation& scene, std::span<const ModelBlockField> layout,
                     const RecordWords<ModelBlockField>& block)
{
    TextSink& out = scene.out;
    out.put("                <ModelBlock NameFormat=\"");
    putNameFormat(scene, block[M::NameFormatOffset]);
    out.put("\" RenderSlot=\"");
    putDecimal(out, block.asSigned(M::RenderSlot));
    out.put("\" Order=\"");
    putDecimal(out, block.asSigned(M::Order));
    out.put("\" LevelOfDetail=\"");
    putDecimal(out, block.asSigned(M::LevelOfDetail));
    out.put("\">\n");

    if (block[M::FormatArgumentCount] != 0) {
        printFormatArguments(scene, block[M::FormatArgumentCount], block[M::FormatArgumentsOffset], 5);
    }
    putOptionalAccessorLines<ModelBlockField>(scene, indent(5), layout, block, kModelBlockAccessors);
    if (block[M::LayerOptionCount] != 0) {
        out.put("                    <LayerOptions>\n");
        forEachRecord(scene, "LayerOptionCount", block[M::LayerOptionCount], block[M::LayerOptionsOffset],
                      layerOptionLayout(scene.version), [&](const RecordWords<LayerOptionField>& option) {
                          printRecordElement<kLayerOptionDescription, 6, kLayerOptionElement>(scene, option);
                      });
        out.put("                    </LayerOptions>\n");
    }
    if (block[M::VariableCount] != 0) {
        out.put("                    <Variables>\n");
        forEachRecord(scene, "VariableCount", block[M::VariableCount], block[M::VariablesOffset],
                      variableLayout(scene.version), [&](const RecordWords<VariableField>& variable) {
                          printRecordElement<kVariableDescription, 6, kVariableElement>(scene, variable);
                      });
        out.put("                    </Variables>\n");
    }
    // Only FIFA2003 model blocks have a light configuration.
    if (hasField(layout, M::LightConfigOffset) && block[M::LightConfigOffset] != 0) {
        printLightConfig(scene, block[M::LightConfigOffset]);
        if (scene.tally) ++scene.tally->lightConfigs;
    }
    out.put("                </ModelBlock>\n");
}

}  // namespace

void printModelBlocks(const Decompilation& scene, const RecordWords<EntryField>& entry)
{
    const std::span<const ModelBlockField> layout = modelBlockLayout(scene.version);
    scene.out.put("            <ModelBlocks>\n");
    forEachRecord(scene, "ModelBlockCount", entry[EntryField::ModelBlockCount], entry[EntryField::ModelBlocksOffset],
                  layout, [&](const RecordWords<ModelBlockField>& block) { printModelBlock(scene, layout, block); });
    scene.out.put("            </ModelBlocks>\n");
}
