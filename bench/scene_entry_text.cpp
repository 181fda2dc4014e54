/*
 * Builds the text of one scene entry by random choice, appending straight to the caller's buffer.
 * appendSceneEntry writes the start tag, the optional accessor lines and then the texture and
 * model blocks, each through a helper that writes its own indentation and closing tag. The helpers
 * take their numbers from the random state in DocumentContext in the order of the text, so moving
 * a draw changes everything after it. Layout checks decide which attributes and elements may
 * appear, and skipped ones draw nothing.
 */
#include "scene_entry_text.h"

#include "scene_words.h"
#include "text_append.h"

namespace {

// Each argument is a required line, so a null one still takes its place as NULL and the number of
// lines stays equal to count.
void appendFormatArguments(std::string& text, DocumentContext& context, int level, std::uint32_t count,
                           AccessorRole role)
{
    appendIndent(text, level);
    text.append("<FormatArguments>\n");
    for (std::uint32_t i = 0; i < count; ++i) {
        appendRequiredAccessorLine(text, context, level + 1, "FormatArgumentAccessor", role);
    }
    appendIndent(text, level);
    text.append("</FormatArguments>\n");
}

void appendTexture(std::string& text, DocumentContext& context)
{
    // A reference, not a copy: the helpers called below draw through context, and a copy would
    // repeat their numbers.
    RandomSource& random = context.random;
    // Drawn before the name because the format needs one placeholder per argument: 2 gives a name
    // ending in _%d_%d and two accessor lines below. About 30% of textures get none, 35% one and
    // 35% two.
    const std::uint32_t argumentCount = randomChance(random, 70) ? randomBetween(random, 1, 2) : 0;
    appendIndent(text, 6);
    text.append("<Texture NameFormat=\"");
    // A "(null)" name carries no placeholders, but any arguments drawn above are still written.
    if (randomChance(random, 8)) {
        text.append("(null)");
    } else {
        appendTextureFormat(text, argumentCount, random);
    }
    text.append("\">");
    // Without arguments the start and end tags stay on one line.
    if (argumentCount != 0) {
        text.push_back('\n');
        appendFormatArguments(text, context, 7, argumentCount, AccessorRole::TextureArgument);
        appendIndent(text, 6);
    }
    text.append("</Texture>\n");
}

void appendTextureAssignment(std::string& text, DocumentContext& context)
{
    appendIndent(text, 6);
    text.append("<TextureAssignment TargetTag=\"");
    text.append(randomTargetTag(context.random));
    text.append("\">\n");
    appendRequiredAccessorLine(text, context, 7, "SourceTagAccessor", AccessorRole::TextureSource);
    appendIndent(text, 6);
    text.append("</TextureAssignment>\n");
}

// The block's start and end tags share lines with its arrays, as the
// decompiler prints them.
void appendTexBlock(std::string& text, DocumentContext& context)
{
    RandomSource& random = context.random;
    const bool isEmpty = randomChance(random, 10);
    const std::uint32_t textureCount = isEmpty ? 0 : randomBetween(random, 0, 2);
    // With no textures the lower bound rises to 1, so a block not drawn as empty has at least one
    // child. With textures, 0 to 2 assignments are possible.
    const std::uint32_t assignmentCount = isEmpty ? 0 : randomBetween(random, textureCount == 0 ? 1 : 0, 2);
    appendIndent(text, 4);
    text.append("<TexBlock Name=\"");
    appendLowered(text, subjectWord(randomBelow(random, subjectCount())));
    text.append("_tex_");
    text.append(randomPartWord(random));
    text.append("\">");
    // A block without children is written as a start and end tag on a single line.
    const bool hasContent = textureCount != 0 || assignmentCount != 0;
    if (hasContent) text.push_back('\n');
    if (textureCount != 0) {
        appendIndent(text, 5);
        text.append("<Textures>\n");
        for (std::uint32_t i = 0; i < textureCount; ++i) appendTexture(text, context);
        appendIndent(text, 5);
        // The line is left open here. The newline comes from the assignments branch if there are
        // any, otherwise from the closing step below, so no blank line appears in either case.
        text.append("</Textures>");
    }
    if (assignmentCount != 0) {
        if (textureCount != 0) text.push_back('\n');
        appendIndent(text, 5);
        text.append("<TextureAssignments>\n");
        for (std::uint32_t i = 0; i < assignmentCount; ++i) appendTextureAssignment(text, context);
        appendIndent(text, 5);
        text.append("</TextureAssignments>");
    }
    if (hasContent) {
        text.push_back('\n');
        appendIndent(text, 4);
    }
    text.append("</TexBlock>\n");
}

// What tells a LayerOptions section from a Variables section: the list of
// named items, each with one accessor line.
struct NamedAccessorList {
    std::string_view container;      // LayerOptions, Variables
    // Stops inside the open attribute quote; the drawn name and the closing quote and bracket are
    // appended after it.
    std::string_view itemStart;      // "<LayerOption LayerName=\"", "<Variable Name=\""
    std::string_view itemEnd;        // "</LayerOption>\n", "</Variable>\n"
    // Gets the document's random state, so each item draws its own name and two items in one list
    // can share one.
    void (*appendName)(std::string&, RandomSource&);
    std::string_view accessorElement;
    AccessorRole accessorRole;
};

constexpr NamedAccessorList kLayerOptions{"LayerOptions", "<LayerOption LayerName=\"", "</LayerOption>\n",
                                          appendLayerName, "LayerStateAccessor", AccessorRole::LayerState};
constexpr NamedAccessorList kVariables{"Variables", "<Variable Name=\"", "</Variable>\n",
                                       appendVariableName, "ValueAccessor", AccessorRole::VariableValue};

// Writes the container tags even for a count of 0; the callers here pass 1 or 2.
void appendNamedAccessorList(std::string& text, DocumentContext& context, const NamedAccessorList& list,
                             std::uint32_t count)
{
    appendIndent(text, 5);
    text.push_back('<');
    text.append(list.container);
    text.append(">\n");
    for (std::uint32_t i = 0; i < count; ++i) {
        appendIndent(text, 6);
        text.append(list.itemStart);
        list.appendName(text, context.random);
        text.append("\">\n");
        appendRequiredAccessorLine(text, context, 7, list.accessorElement, list.accessorRole);
        appendIndent(text, 6);
        text.append(list.itemEnd);
    }
    appendIndent(text, 5);
    text.append("</");
    text.append(list.container);
    text.append(">\n");
}

// All three lines are written in fixed order; a missing reference shows as NULL instead of a
// left-out line.
void appendLightConfig(std::string& text, DocumentContext& context)
{
    appendIndent(text, 5);
    text.append("<LightConfig>\n");
    appendRequiredAccessorLine(text, context, 6, "Set1Accessor", AccessorRole::LightSet1);
    appendRequiredAccessorLine(text, context, 6, "Set2Accessor", AccessorRole::LightSet2);
    appendRequiredAccessorLine(text, context, 6, "InterpolateAccessor", AccessorRole::LightInterpolate);
    appendIndent(text, 5);
    text.append("</LightConfig>\n");
}

void appendModelBlock(std::string& text, DocumentContext& context)
{
    RandomSource& random = context.random;
    // As with textures, the count comes first so that the name format and the argument list agree:
    // 60% have none, 20% one and 20% two.
    const std::uint32_t argumentCount = randomChance(random, 40) ? randomBetween(random, 1, 2) : 0;
    appendIndent(text, 4);
    text.append("<ModelBlock NameFormat=\"");
    if (randomChance(random, 5)) {
        text.append("(null)");
    } else {
        appendModelFormat(text, argumentCount, random);
    }
    text.append("\" RenderSlot=\"");
    // renderSlotCount must not be 0, and the slot stays below the NumRenderSlots value written in
    // the document's Layout element.
    appendDecimal(text, randomBelow(random, context.renderSlotCount));
    text.append("\" Order=\"");
    appendDecimal(text, randomBelow(random, 8));
    text.append("\" LevelOfDetail=\"");
    appendDecimal(text, randomBelow(random, 4));
    text.append("\">\n");
    if (argumentCount != 0) appendFormatArguments(text, context, 5, argumentCount, AccessorRole::ModelArgument);
    // A line that fails its chance is simply absent; unlike the required lines, these never read
    // NULL.
    appendOptionalAccessorLine(text, context, 5, "NearClipAccessor", AccessorRole::NearClip, 35);
    appendOptionalAccessorLine(text, context, 5, "FarClipAccessor", AccessorRole::FarClip, 45);
    // The two morph lines are drawn independently, so either can appear without the other.
    if (hasMorphAccessors(context.version)) {
        appendOptionalAccessorLine(text, context, 5, "MorphWeightsAccessor", AccessorRole::MorphWeights, 20);
        appendOptionalAccessorLine(text, context, 5, "MorphWeightsCountAccessor", AccessorRole::MorphWeightsCount, 20);
    }
    appendOptionalAccessorLine(text, context, 5, "ModelTransformAccessor", AccessorRole::ModelTransform, 60);
    appendOptionalAccessorLine(text, context, 5, "ModelDrawStatusAccessor", AccessorRole::ModelDrawStatus, 50);
    appendOptionalAccessorLine(text, context, 5, "ModelColorAccessor", AccessorRole::ModelColor, 20);
    // The chance is drawn before the item count, and the count only when the list is written.
    if (randomChance(random, 25)) appendNamedAccessorList(text, context, kLayerOptions, randomBetween(random, 1, 2));
    if (randomChance(random, 20)) appendNamedAccessorList(text, context, kVariables, randomBetween(random, 1, 2));
    if (hasLightConfig(context.version) && randomChance(random, 25)) appendLightConfig(text, context);
    appendIndent(text, 4);
    text.append("</ModelBlock>\n");
}

// Each attribute starts by closing the quote of the one before it, so PoolName and the bounding
// pair can be left out without breaking the tag. The last append closes whichever value came last.
void appendStartTag(std::string& text, DocumentContext& context, std::uint32_t entryIndex)
{
    RandomSource& random = context.random;
    appendIndent(text, 2);
    text.append("<SceneEntry Name=\"");
    appendEntryName(text, entryIndex);
    if (hasPoolName(context.version)) {
        text.append("\" PoolName=\"");
        text.append(randomPoolWord(random));
    }
    text.append("\" ObjectId=\"");
    // Drawn from 0 to 99999 without a check for repeats, so two entries may share an id; the entry
    // name is what stays unique.
    appendDecimal(text, randomBelow(random, 100000));
    if (randomChance(random, 60)) {
        text.append("\" BoundingCenter=\"");
        for (int axis = 0; axis < 3; ++axis) {
            if (axis != 0) text.push_back(',');
            // The cast to int comes before the subtraction because an unsigned result would wrap
            // below zero. The range is -625 to 625 in steps of 1/16, which float holds exactly: a
            // draw of 10008 gives 8 / 16 = 0.5.
            appendFloat(text, static_cast<float>(static_cast<int>(randomBelow(random, 20001)) - 10000) / 16.0f);
        }
        text.append("\" BoundingRadius=\"");
        // Starts at 1, so the radius is never zero: 0.125 to 500 in steps of 1/8.
        appendFloat(text, static_cast<float>(randomBetween(random, 1, 4000)) / 8.0f);
    }
    text.append("\" RenderSlot=\"");
    appendDecimal(text, randomBelow(random, context.renderSlotCount));
    text.append("\">\n");
}

}  // namespace

// entryIndex affects only the name; all other content follows from the random state and the
// layout. The nine accessor lines are independent draws, so an entry may have none of them.
void appendSceneEntry(std::string& text, DocumentContext& context, std::uint32_t entryIndex)
{
    RandomSource& random = context.random;
    appendStartTag(text, context, entryIndex);
    appendOptionalAccessorLine(text, context, 3, "DrawStatusAccessor", AccessorRole::DrawStatus, 80);
    appendOptionalAccessorLine(text, context, 3, "TransformAccessor", AccessorRole::Transform, 90);
    appendOptionalAccessorLine(text, context, 3, "ObjectDataAccessor", AccessorRole::ObjectData, 30);
    appendOptionalAccessorLine(text, context, 3, "InitAccessor", AccessorRole::Init, 20);
    appendOptionalAccessorLine(text, context, 3, "PreRenderAccessor", AccessorRole::PreRender, 20);
    appendOptionalAccessorLine(text, context, 3, "PurgeAccessor", AccessorRole::Purge, 15);
    appendOptionalAccessorLine(text, context, 3, "ObjectIdAccessor", AccessorRole::ObjectId, 25);
    appendOptionalAccessorLine(text, context, 3, "PoseAccessor", AccessorRole::Pose, 30);
    appendOptionalAccessorLine(text, context, 3, "KValueAccessor", AccessorRole::KValue, 15);
    // The container is written only together with at least one block. This averages 0.3 * 1.2 =
    // 0.36 texture blocks per entry.
    if (randomChance(random, 30)) {
        appendIndent(text, 3);
        text.append("<TexBlocks>\n");
        const std::uint32_t blockCount = randomChance(random, 80) ? 1 : 2;
        for (std::uint32_t i = 0; i < blockCount; ++i) appendTexBlock(text, context);
        appendIndent(text, 3);
        text.append("</TexBlocks>\n");
    }
    if (randomChance(random, 65)) {
        appendIndent(text, 3);
        text.append("<ModelBlocks>\n");
        // Three in four have one block, the rest two or three, which averages 0.65 * 1.375, or
        // about 0.89 model blocks per entry. This and the chances above set the mean entry size
        // that the accessor estimate in the generator relies on.
        const std::uint32_t blockCount = randomChance(random, 75) ? 1 : randomBetween(random, 2, 3);
        for (std::uint32_t i = 0; i < blockCount; ++i) appendModelBlock(text, context);
        appendIndent(text, 3);
        text.append("</ModelBlocks>\n");
    }
    appendIndent(text, 2);
    text.append("</SceneEntry>\n");
}
