/*
 * Turns a scene model into text by walking its lists in a fixed order and appending to one growing
 * string. The helpers share a Description and add their lines directly behind the line of the
 * record they belong to, so order and indentation show what is nested in what. describeReading
 * runs the document reader first and puts the version, the model and the warnings, or the failure,
 * into a single text that a test can compare.
 */
#include "model_description.h"

#include "common/conversion_failure.h"
#include "compiler/read_scene_document.h"
#include "scene_calls.h"

#include <bit>
#include <cstdio>

namespace {

// Each call appends to `text` and returns the object, so that a record and its fields form one
// chain. The type of the value selects the overload and with it the notation.
struct Description {
    std::string text;

    // The brackets make an empty text visible: an empty Name gives " Name[]".
    Description& field(const char* name, std::string_view value)
    {
        text.append(" ").append(name).append("[").append(value).append("]");
        return *this;
    }
    // Appends the number behind the text, so accessors with equal texts but different numbers
    // differ. Text SEAT with number 3 gives "[SEAT]#3", and without a number "[SEAT]#-".
    Description& field(const char* name, const AccessorText& accessor)
    {
        field(name, accessor.text());
        text.append(accessor.number() == AccessorText::kNoNumber ? "#-" : "#" + std::to_string(accessor.number()));
        return *this;
    }
    Description& field(const char* name, std::uint32_t value)
    {
        text.append(" ").append(name).append("=").append(std::to_string(value));
        return *this;
    }
    // The bits show differences that a decimal rendering could hide, such as 0 against -0. The
    // value 1.5 is printed as 1069547520, which is 0x3FC00000.
    Description& field(const char* name, float value) { return field(name, std::bit_cast<std::uint32_t>(value)); }
    // Prints 0 or 1. Pass texts as a string or string_view: a plain char pointer converts to bool
    // before it converts to string_view and would end up here.
    Description& field(const char* name, bool value) { return field(name, std::uint32_t{value}); }
    // The line break comes before the record, so a description starts with one and does not end
    // with one. The spaces leading `name` give the depth: none for the model's own lists, one for
    // blocks, two for what blocks contain.
    Description& record(const char* name)
    {
        text.append("\n").append(name);
        return *this;
    }
};

// Serves textures and model blocks alike. The lines do not name their owner, so the call has to
// follow the owner's line directly. An empty list adds nothing.
void describeArguments(Description& out, const List<FormatArgument>& arguments)
{
    for (const FormatArgument& argument : arguments) {
        out.record("  FormatArgument").field("Accessor", argument[FormatArgumentField::FormatArgumentAccessor].text());
    }
}

void describeEntry(Description& out, const SceneEntry& entry)
{
    using E = EntryField;
    const RecordValues<EntryField>& fields = entry.fields;
    // The bounds are printed whatever HasBounds says, so values left in an entry without bounds
    // count as a difference too. PoolName and Name call text() twice to reach the bare text and
    // therefore show no number.
    out.record("SceneEntry")
        .field("ObjectIdAccessor", fields[E::ObjectIdAccessor].text())
        .field("ObjectId", fields.word(E::ObjectId))
        .field("DrawStatusAccessor", fields[E::DrawStatusAccessor].text())
        .field("PoseAccessor", fields[E::PoseAccessor].text())
        .field("TransformAccessor", fields[E::TransformAccessor].text())
        .field("HasBounds", fields.word(E::HasBounds))
        .field("X", fields.word(E::BoundingCenterX))
        .field("Y", fields.word(E::BoundingCenterY))
        .field("Z", fields.word(E::BoundingCenterZ))
        .field("BoundingRadius", fields.word(E::BoundingRadius))
        .field("KValueAccessor", fields[E::KValueAccessor].text())
        .field("InitAccessor", fields[E::InitAccessor].text())
        .field("PreRenderAccessor", fields[E::PreRenderAccessor].text())
        .field("RenderSlot", fields.word(E::RenderSlot))
        .field("PurgeAccessor", fields[E::PurgeAccessor].text())
        .field("ObjectDataAccessor", fields[E::ObjectDataAccessor].text())
        .field("PoolName", fields[E::PoolNameOffset].text().text())
        .field("Name", fields[E::NameOffset].text().text());
    // All textures of a block come before its assignments, each list in its own order.
    for (const TexBlock& block : entry.TexBlocks) {
        out.record(" TexBlock").field("Name", block.fields[TexBlockField::NameOffset].text());
        for (const Texture& texture : block.Textures) {
            out.record("  Texture").field("NameFormat", texture.fields[TextureField::NameFormatOffset].text());
            describeArguments(out, texture.FormatArguments);
        }
        for (const TextureAssignment& assignment : block.TextureAssignments) {
            out.record("  TextureAssignment")
                .field("TargetTag", assignment[AssignmentField::TargetTag].text())
                .field("SourceTagAccessor", assignment[AssignmentField::SourceTagAccessor].text());
        }
    }
    for (const ModelBlock& block : entry.ModelBlocks) {
        using M = ModelBlockField;
        // HasLightConfig keeps an absent light configuration apart from one with empty accessors,
        // since the three accessors are printed in both cases.
        out.record(" ModelBlock")
            .field("RenderSlot", block.fields.word(M::RenderSlot))
            .field("NameFormat", block.fields[M::NameFormatOffset].text().text())
            .field("NearClipAccessor", block.fields[M::NearClipAccessor].text())
            .field("FarClipAccessor", block.fields[M::FarClipAccessor].text())
            .field("Order", block.fields.word(M::Order))
            .field("LevelOfDetail", block.fields.word(M::LevelOfDetail))
            .field("MorphWeightsAccessor", block.fields[M::MorphWeightsAccessor].text())
            .field("MorphWeightsCountAccessor", block.fields[M::MorphWeightsCountAccessor].text())
            .field("ModelTransformAccessor", block.fields[M::ModelTransformAccessor].text())
            .field("ModelDrawStatusAccessor", block.fields[M::ModelDrawStatusAccessor].text())
            .field("ModelColorAccessor", block.fields[M::ModelColorAccessor].text())
            .field("HasLightConfig", block.LightConfig.has())
            .field("Set1Accessor", block.LightConfig.value()[LightConfigField::Set1Accessor].text())
            .field("Set2Accessor", block.LightConfig.value()[LightConfigField::Set2Accessor].text())
            .field("InterpolateAccessor", block.LightConfig.value()[LightConfigField::InterpolateAccessor].text());
        describeArguments(out, block.FormatArguments);
        for (const LayerOption& option : block.LayerOptions) {
            out.record("  LayerOption")
                .field("LayerName", option[LayerOptionField::LayerNameRef].text())
                .field("LayerStateAccessor", option[LayerOptionField::LayerStateAccessor].text());
        }
        for (const Variable& variable : block.Variables) {
            out.record("  Variable")
                .field("Name", variable[VariableField::VariableNameRef].text())
                .field("ValueAccessor", variable[VariableField::ValueAccessor].text());
        }
    }
}

}  // namespace

// Empty lists leave no line, so a model with 20 render slots and nothing else gives a line break
// and "SceneModel NumRenderSlots=20". The order of the elements within a list counts in a
// comparison.
std::string describeModel(const SceneModel& model)
{
    Description out;
    out.record("SceneModel").field("NumRenderSlots", model.NumRenderSlots);
    for (const SceneEntry& entry : model.SceneEntries) describeEntry(out, entry);
    for (const SceneCall& call : model.SceneCalls) {
        out.record("SceneCall").field("TargetEntry", targetEntryOf(call)).field("CallbackAccessor", callbackAccessorOf(call));
    }
    for (const UnknownEntry& entry : model.UnknownEntries) {
        out.record("UnknownAccessor").field("Accessor", entry[UnknownEntryField::UnknownAccessor].text());
    }
    for (const DebugEntry& entry : model.DebugEntries) {
        out.record("DebugEntry")
            .field("VarName", entry[DebugEntryField::VarNameOffset].text())
            .field("LayerName", entry[DebugEntryField::LayerNameOffset].text())
            .field("VarType", entry[DebugEntryField::VarTypeOffset].text())
            .field("ValueAccessor", entry[DebugEntryField::ValueAccessor].text());
    }
    return out.text;
}

// A failed reading also gives a text, so two ways of reading can be compared without handling the
// failure separately. Exceptions other than ConversionFailure pass through to the caller.
std::string describeReading(std::string_view xml, unsigned parseOptions)
{
    try {
        Warnings warnings;
        const std::unique_ptr<LoadedScene> scene = readSceneDocument(xml, warnings, parseOptions);
        // The version appears as the number of its enum value. describeModel begins with a line
        // break, so no separator is needed here.
        std::string description = "version " + std::to_string(static_cast<int>(scene->version)) + describeModel(scene->model);
        // The warnings follow in the order of the list, so readings with equal models but
        // different warnings do not compare equal.
        for (const Warning& warning : warnings) description += "\nwarning" + warning.location + " " + warning.message;
        return description;
    } catch (const ConversionFailure& failure) {
        // Warnings collected before the failure are not part of this text, as their list ended
        // with the try block.
        return "not loaded" + failure.location + " " + failure.what();
    }
}
