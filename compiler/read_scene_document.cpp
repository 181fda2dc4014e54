#include "compiler/read_scene_document.h"

#include "common/conversion_failure.h"
#include "common/near_miss.h"
#include "common/standard_streams.h"
#include "common/whole_file.h"
#include "compiler/document_findings.h"
#include "compiler/document_memory.h"
#include "compiler/element_reading.h"
#include "compiler/text_helpers.h"
#include "compiler/text_position.h"
#include "compiler/value_syntax.h"
#include "compiler/xml_tree_memory.h"
#include "scene/document_names.h"
#include "scene/scene_magic.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using pugi::xml_attribute;
using pugi::xml_node;

// A new, empty list in the model's memory. A record's lists are made so
// when the record is made, before they are read: a list read into the
// model's memory grows in place there.
template <typename Item>
List<Item> newList(const ModelReading& reading)
{
    return List<Item>(reading.memory);
}

// A default record of one of the kinds that are filled in place, its lists
// in the model's memory.
template <typename Record>
Record newRecord(const ModelReading& reading);

template <>
TexBlock newRecord(const ModelReading& reading)
{
    return {.Textures = newList<Texture>(reading), .TextureAssignments = newList<TextureAssignment>(reading)};
}

template <>
ModelBlock newRecord(const ModelReading& reading)
{
    return {.FormatArguments = newList<AccessorText>(reading),
            .LayerOptions = newList<LayerOption>(reading),
            .Variables = newList<Variable>(reading)};
}

template <>
SceneEntry newRecord(const ModelReading& reading)
{
    return {.TexBlocks = newList<TexBlock>(reading), .ModelBlocks = newList<ModelBlock>(reading)};
}

// The attribute's value, where it lies in the document's text, or else a
// copy.
std::string_view textOf(const ModelReading& reading, xml_attribute attribute)
{
    if (reading.copies) return reading.copies->kept(attribute.value());
    return attribute.value();
}

// A number as a warning shows it: signed when its text is negative.
std::string numberText(std::uint32_t value, bool negative)
{
    return negative ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
}

std::string floatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string notANumber(xml_attribute attribute)
{
    return plain(attribute.name()) + " " + quoted(attribute.value()) + " is not a number";
}

std::uint32_t integerOf(const ModelReading& reading, xml_attribute attribute)
{
    const NumberReading<std::uint32_t> number = readUnsignedInteger(attribute.value());
    if (number.fit != NumberFit::Whole) {
        const std::string what =
            number.fit == NumberFit::OutOfRange
                ? plain(attribute.name()) + " " + quoted(attribute.value()) + " does not fit 32 bits"
                : notANumber(attribute);
        warn(reading, offsetOf(reading, attribute),
             [&] { return what + "; read as " + numberText(number.value, number.negative); });
    }
    return number.value;
}

// Where an accessor element holds more than one text, or anything else.
void checkAccessorContent(const ModelReading& reading, xml_node element)
{
    for (xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        warnUnknownAttribute(reading, element, attribute, noCandidates);
    }
    bool textSeen = *element.value() != '\0';  // the element holds its first text
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            warnUnknownElement(reading, element, child, noCandidates);
        } else if (isText(child)) {
            if (textSeen) warnText(reading, element, child.value());
            textSeen = true;
        }
    }
}

// Where the text an accessor element is read from lies: in the element
// itself, or in its first text or CDATA child.
struct AccessorTextPlace {
    const char* start = nullptr;
    bool cdata = false;  // all its line breaks are typed as such
};

AccessorTextPlace accessorTextPlace(xml_node element)
{
    if (*element.value() != '\0') return {element.value(), false};
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (isText(child)) return {child.value(), child.type() == pugi::node_cdata};
    }
    return {};
}

// An accessor text that begins or ends with a line break (blanks and tabs
// aside): an editor or a formatter put it there (Kelpdump writes line
// breaks in names as character references), and the name now holds it.
bool isBlankOrLineBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool beginsWithLineBreak(std::string_view text)
{
    if (!isBlankOrLineBreak(text.front())) return false;
    const std::size_t first = text.find_first_not_of(" \t");
    return first != std::string_view::npos && text[first] == '\n';
}

bool endsWithLineBreak(std::string_view text)
{
    if (!isBlankOrLineBreak(text.back())) return false;
    const std::size_t last = text.find_last_not_of(" \t");
    return last != std::string_view::npos && text[last] == '\n';
}

void checkLineBreaks(const ModelReading& reading, xml_node element, std::string_view text)
{
    const AccessorTextPlace place = accessorTextPlace(element);
    const bool cdata = place.cdata;
    const std::size_t start = offsetOf(reading, place.start);
    const std::string what = tag(element.name()) + " text ";
    const std::string why = " with a line break, which is part of the accessor name";
    if (beginsWithLineBreak(text)) {
        note(reading, [&] {
            return DocumentFinding{offsetOf(reading, element), what + "begins" + why,
                                   cdata ? LineBreakCheck::None : LineBreakCheck::At, start};
        });
    }
    if (endsWithLineBreak(text)) {
        note(reading, [&] {
            return DocumentFinding{offsetOf(reading, element), what + "ends" + why,
                                   cdata ? LineBreakCheck::None : LineBreakCheck::BeforeMarkup, start};
        });
    }
}

// Digits with an optional minus sign, too few to leave 32 bits: what
// Kelpdump writes for an accessor number, told without reading the number.
bool isShortDecimal(std::string_view text)
{
    if (text.starts_with('-')) text.remove_prefix(1);
    constexpr std::size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// In FIFA06 an accessor is a number, stored as its low 32 bits; NULL stands
// for none, as Kelpdump writes it.
void checkAccessorNumber(const ModelReading& reading, xml_node element, std::string_view text)
{
    if (isShortDecimal(text) || text == "NULL") return;
    const NumberReading<std::optional<std::uint64_t>> number = readUInt64(text);
    if (number.fit == NumberFit::Whole && fitsAccessorNumber(*number.value, number.negative)) return;
    const std::string value =
        number.value ? std::to_string(static_cast<std::int32_t>(accessorNumber(text))) : std::string("no accessor");
    const std::string_view why = number.fit == NumberFit::Whole        ? " does not fit 32 bits"
                                 : number.fit == NumberFit::OutOfRange ? " does not fit 64 bits"
                                                                       : " is not a number";
    warn(reading, offsetOf(reading, element),
         [&] { return tag(element.name()) + " " + quoted(text) + std::string(why) + "; read as " + value; });
}

// The text of an accessor element: its first text or CDATA child, empty
// (the null accessor) when there is none or the element is absent. A text
// is numbered while its bytes are at hand, and the numbering's copy is
// returned with its number, which equal texts share.
AccessorText accessorText(const ModelReading& reading, xml_node element)
{
    // The usual content is a text that the element holds itself, with no
    // child and no attribute. Anything else is looked at closer.
    std::string_view text = element.value();  // empty for an absent element
    if (text.empty() || element.first_child() || element.first_attribute()) {
        if (!element) return {};
        checkAccessorContent(reading, element);
        text = element.child_value();
    }
    if (text.empty()) return {};
    if (hasAccessorNameTable(reading.version)) {
        if (beginsWithLineBreak(text) || endsWithLineBreak(text)) checkLineBreaks(reading, element, text);
    } else {
        checkAccessorNumber(reading, element, text);
    }
    const NumberedText numbered = reading.accessorTexts->numbered(text);
    return {numbered.copy, numbered.number};
}

// The text of the accessor child `item`, read only when there is one.
template <typename Item, std::size_t N>
AccessorText accessorOf(const ModelReading& reading, const ElementItems<Item, N>& items, Item item)
{
    return items.has(item) ? accessorText(reading, items.child(item)) : AccessorText();
}

// The items named `itemName` among the children of `container`, in document
// order, each read by `readItem`: either it returns the item, or (for the
// large records) it fills in a new one in place at the end of `items`.
// `items` is a new list in the model's memory. Anything else in the
// container is warned about.
template <typename Item, typename ReadItem>
void readItems(const ModelReading& reading, xml_node container, std::string_view itemName, List<Item>& items,
               ReadItem readItem)
{
    if (!container) return;
    for (xml_attribute attribute = container.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        warnUnknownAttribute(reading, container, attribute, noCandidates);
    }
    std::size_t count = 0;
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) {
        // Only elements have names.
        if (item.name() == itemName) {
            ++count;
        } else if (item.type() == pugi::node_element) {
            warnUnknownElement(reading, container, item, [&] { return std::vector<std::string_view>{itemName}; });
        } else if (isText(item)) {
            warnText(reading, container, item.value());
        }
    }
    warnOwnText(reading, container);
    items.reserve(count);
    for (xml_node item = container.first_child(); item; item = item.next_sibling()) {
        if (item.name() != itemName) continue;
        if constexpr (std::is_invocable_v<ReadItem, const ModelReading&, xml_node, Item&>) {
            readItem(reading, item, items.emplace_back(newRecord<Item>(reading)));
        } else {
            items.push_back(readItem(reading, item));
        }
    }
}

// The items of the List or AccessorList `item` of an element read through
// the table `Table`: its container among the element's `found` items, its
// items named as the table's row says.
template <const auto& Table, typename Found, typename Item, typename ReadItem>
void readListOf(const ModelReading& reading, const Found& found, decltype(Table[0].item) item, List<Item>& items,
                ReadItem readItem)
{
    readItems(reading, found.child(item), nameRow(Table, item).itemName, items, readItem);
}

Texture readTexture(const ModelReading& reading, xml_node node)
{
    using I = TextureItem;
    const auto items = itemsOf<kTextureNames>(reading, node);
    Texture texture{.FormatArguments = newList<AccessorText>(reading)};
    texture.NameFormat = textOf(reading, items.attribute(I::NameFormat));
    readListOf<kTextureNames>(reading, items, I::FormatArguments, texture.FormatArguments, accessorText);
    return texture;
}

TextureAssignment readTextureAssignment(const ModelReading& reading, xml_node node)
{
    using I = TextureAssignmentItem;
    const auto items = itemsOf<kTextureAssignmentNames>(reading, node);
    const xml_attribute targetTag = items.attribute(I::TargetTag);
    constexpr std::size_t kTagBytes = 4;
    if (std::string_view(targetTag.value()).size() > kTagBytes) {
        warn(reading, offsetOf(reading, targetTag), [&] {
            return plain(targetTag.name()) + " " + quoted(targetTag.value()) + " is longer than four bytes; only " +
                   quoted(std::string_view(targetTag.value()).substr(0, kTagBytes)) + " is stored";
        });
    }
    return {textOf(reading, targetTag), accessorOf(reading, items, I::SourceTagAccessor)};
}

void readTexBlock(const ModelReading& reading, xml_node node, TexBlock& block)
{
    using I = TexBlockItem;
    const auto items = itemsOf<kTexBlockNames>(reading, node);
    block.Name = textOf(reading, items.attribute(I::Name));
    readListOf<kTexBlockNames>(reading, items, I::Textures, block.Textures, readTexture);
    readListOf<kTexBlockNames>(reading, items, I::TextureAssignments, block.TextureAssignments, readTextureAssignment);
}

LayerOption readLayerOption(const ModelReading& reading, xml_node node)
{
    using I = LayerOptionItem;
    const auto items = itemsOf<kLayerOptionNames>(reading, node);
    LayerOption option;
    option.LayerName = textOf(reading, items.attribute(I::LayerName));
    option.LayerStateAccessor = accessorOf(reading, items, I::LayerStateAccessor);
    return option;
}

Variable readVariable(const ModelReading& reading, xml_node node)
{
    using I = VariableItem;
    const auto items = itemsOf<kVariableNames>(reading, node);
    Variable variable;
    variable.Name = textOf(reading, items.attribute(I::Name));
    variable.ValueAccessor = accessorOf(reading, items, I::ValueAccessor);
    return variable;
}

void readModelBlock(const ModelReading& reading, xml_node node, ModelBlock& block)
{
    using I = ModelBlockItem;
    const auto items = itemsOf<kModelBlockNames>(reading, node);
    block.NameFormat = textOf(reading, items.attribute(I::NameFormat));
    block.RenderSlot = integerOf(reading, items.attribute(I::RenderSlot));
    block.Order = integerOf(reading, items.attribute(I::Order));
    block.LevelOfDetail = integerOf(reading, items.attribute(I::LevelOfDetail));
    block.NearClipAccessor = accessorOf(reading, items, I::NearClipAccessor);
    block.FarClipAccessor = accessorOf(reading, items, I::FarClipAccessor);
    if (hasMorphAccessors(reading.version)) {
        block.MorphWeightsAccessor = accessorOf(reading, items, I::MorphWeightsAccessor);
        block.MorphWeightsCountAccessor = accessorOf(reading, items, I::MorphWeightsCountAccessor);
    }
    block.ModelTransformAccessor = accessorOf(reading, items, I::ModelTransformAccessor);
    block.ModelDrawStatusAccessor = accessorOf(reading, items, I::ModelDrawStatusAccessor);
    block.ModelColorAccessor = accessorOf(reading, items, I::ModelColorAccessor);
    readListOf<kModelBlockNames>(reading, items, I::FormatArguments, block.FormatArguments, accessorText);
    readListOf<kModelBlockNames>(reading, items, I::LayerOptions, block.LayerOptions, readLayerOption);
    readListOf<kModelBlockNames>(reading, items, I::Variables, block.Variables, readVariable);
    const xml_node light = items.child(I::LightConfig);
    if (hasLightConfig(reading.version) && light) {
        using L = LightConfigItem;
        const auto lightItems = itemsOf<kLightConfigNames>(reading, light);
        block.HasLightConfig = true;
        block.LightConfig = {accessorOf(reading, lightItems, L::Set1Accessor),
                             accessorOf(reading, lightItems, L::Set2Accessor),
                             accessorOf(reading, lightItems, L::InterpolateAccessor)};
    }
}

// A BoundingRadius as strtod reads it, narrowed to float.
float radiusOf(const ModelReading& reading, xml_attribute radius)
{
    const NumberReading<float> number = readDoubleAsFloat(radius.value());
    if (number.fit == NumberFit::TextLeftOver) {
        warn(reading, offsetOf(reading, radius),
             [&] { return notANumber(radius) + "; read as " + floatText(number.value); });
    } else if (number.fit == NumberFit::OutOfRange) {
        warn(reading, offsetOf(reading, radius), [&] {
            return plain(radius.name()) + " " + quoted(radius.value()) + " is too large for a float; read as " +
                   floatText(number.value);
        });
    }
    return number.value;
}

std::string pointText(const std::array<float, 3>& point)
{
    return floatText(point[0]) + "," + floatText(point[1]) + "," + floatText(point[2]);
}

// The bounding sphere: there is one when the center splits into three
// parts, or when a radius is given at all (even empty).
void readBounds(const ModelReading& reading, xml_attribute center, xml_attribute radius, SceneEntry& entry)
{
    bool centerRead = false;
    if (center) {
        const PointReading point = readPoint(center.value());
        centerRead = point.fieldCount == 3;
        if (centerRead) entry.BoundingCenter = point.point;
        const auto what = [&] { return plain(center.name()) + " " + quoted(center.value()); };
        if (!centerRead || point.fit == NumberFit::TextLeftOver) {
            warn(reading, offsetOf(reading, center),
                 [&] { return what() + " is not three numbers; read as " + pointText(entry.BoundingCenter); });
        } else if (point.fit == NumberFit::OutOfRange) {
            warn(reading, offsetOf(reading, center), [&] {
                return what() + " has a number too large for a float; read as " + pointText(entry.BoundingCenter);
            });
        }
    }
    entry.BoundingRadius = radius ? radiusOf(reading, radius) : 0.0f;
    entry.HasBounds = centerRead || radius;
}

void readSceneEntry(const ModelReading& reading, xml_node node, SceneEntry& entry)
{
    using I = SceneEntryItem;
    const auto items = itemsOf<kSceneEntryNames>(reading, node);
    entry.ObjectIdAccessor = accessorOf(reading, items, I::ObjectIdAccessor);
    entry.ObjectId = integerOf(reading, items.attribute(I::ObjectId));
    entry.DrawStatusAccessor = accessorOf(reading, items, I::DrawStatusAccessor);
    entry.PoseAccessor = accessorOf(reading, items, I::PoseAccessor);
    entry.TransformAccessor = accessorOf(reading, items, I::TransformAccessor);
    readBounds(reading, items.attribute(I::BoundingCenter), items.attribute(I::BoundingRadius), entry);
    entry.KValueAccessor = accessorOf(reading, items, I::KValueAccessor);
    entry.InitAccessor = accessorOf(reading, items, I::InitAccessor);
    entry.PreRenderAccessor = accessorOf(reading, items, I::PreRenderAccessor);
    entry.RenderSlot = integerOf(reading, items.attribute(I::RenderSlot));
    entry.PurgeAccessor = accessorOf(reading, items, I::PurgeAccessor);
    entry.ObjectDataAccessor = accessorOf(reading, items, I::ObjectDataAccessor);
    if (hasPoolName(reading.version)) entry.PoolName = textOf(reading, items.attribute(I::PoolName));
    entry.Name = textOf(reading, items.attribute(I::Name));
    readListOf<kSceneEntryNames>(reading, items, I::TexBlocks, entry.TexBlocks, readTexBlock);
    readListOf<kSceneEntryNames>(reading, items, I::ModelBlocks, entry.ModelBlocks, readModelBlock);
}

// A call names an entry when it has a TargetEntry attribute, even an empty
// one; otherwise it calls its CallbackAccessor. A CallbackAccessor beside a
// TargetEntry is not read.
SceneCall readSceneCall(const ModelReading& reading, xml_node node)
{
    using I = SceneCallItem;
    const auto items = itemsOf<kSceneCallNames>(reading, node);
    SceneCall call;
    if (const xml_attribute target = items.attribute(I::TargetEntry)) {
        call.TargetEntry = textOf(reading, target);
        if (const xml_node callback = items.child(I::CallbackAccessor)) {
            warn(reading, offsetOf(reading, callback), [&] {
                return tag(callback.name()) + " in " + tag(node.name()) + " is ignored, because the call has a " +
                       plain(target.name()) + " attribute";
            });
        }
    } else {
        call.CallbackAccessor = accessorOf(reading, items, I::CallbackAccessor);
    }
    return call;
}

void checkListItems(const ModelReading& reading, xml_attribute varType)
{
    const ListLeftOvers leftOvers = listLeftOvers(varType.value());
    const auto warnLeftOver = [&](std::string_view text, std::string_view where) {
        if (text.empty()) return;
        warn(reading, offsetOf(reading, varType),
             [&] { return plain(varType.name()) + " text " + quoted(text) + " " + std::string(where); });
    };
    warnLeftOver(leftOvers.beforeOpen,
                 leftOvers.hasOpen ? "before the list's \"{\" is left out" : "is left out: the list has no \"{\"");
    forEachListItem(varType.value(), [&](std::string_view item,
                                         const NumberReading<std::optional<std::uint64_t>>& number) {
        const auto what = [&] { return plain(varType.name()) + " list item " + quoted(item); };
        if (!number.value) {
            const std::string_view why = number.fit == NumberFit::OutOfRange ? " does not fit 64 bits" : " is not a number";
            warn(reading, offsetOf(reading, varType), [&] { return what() + std::string(why) + "; it is left out"; });
            return;
        }
        const auto stored = [&] {
            return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(*number.value)));
        };
        if (!fitsListItem(*number.value, number.negative)) {
            warn(reading, offsetOf(reading, varType),
                 [&] { return what() + " does not fit 32 bits; stored as " + stored(); });
        } else if (number.fit != NumberFit::Whole) {
            warn(reading, offsetOf(reading, varType),
                 [&] { return what() + " is not a number; stored as " + stored(); });
        }
    });
    warnLeftOver(leftOvers.afterLineBreak, "after a line break in the list is left out");
    warnLeftOver(leftOvers.afterClose, "after the list's \"}\" is left out");
}

DebugEntry readDebugEntry(const ModelReading& reading, xml_node node)
{
    using I = DebugEntryItem;
    const auto items = itemsOf<kDebugEntryNames>(reading, node);
    DebugEntry entry;
    entry.VarName = textOf(reading, items.attribute(I::VarName));
    entry.LayerName = textOf(reading, items.attribute(I::LayerName));
    entry.VarType = textOf(reading, items.attribute(I::VarType));
    checkListItems(reading, items.attribute(I::VarType));
    entry.ValueAccessor = accessorOf(reading, items, I::ValueAccessor);
    return entry;
}

// A call whose TargetEntry names no entry calls the first one, and one that
// names several calls the first of them; both are told. `targets` are the
// places and texts of the calls' non-empty TargetEntry attributes.
void checkCallTargets(const ModelReading& reading, const SceneModel& model,
                      const std::vector<std::pair<std::size_t, std::string_view>>& targets)
{
    if (targets.empty()) return;
    // Only the called names are counted, so the table stays small however
    // many entries the scene has.
    TextNumbering calledNames;
    for (const auto& target : targets) calledNames.numberOf(target.second);
    std::vector<std::size_t> entriesNamed(calledNames.size());
    for (const SceneEntry& entry : model.SceneEntries) {
        if (const std::optional<std::uint32_t> number = calledNames.find(entry.Name)) ++entriesNamed[*number];
    }
    const std::string targetName = plain(nameOf(kSceneCallNames, SceneCallItem::TargetEntry));
    for (const auto& call : targets) {
        const std::size_t offset = call.first;
        const std::string_view target = call.second;
        const std::size_t count = entriesNamed[*calledNames.find(target)];
        if (count == 0) {
            warn(reading, offset, [&] {
                return targetName + " " + quoted(target) + " names no scene entry; the call goes to the first entry";
            });
        } else if (count > 1) {
            warn(reading, offset, [&] {
                return targetName + " " + quoted(target) + " names " + std::to_string(count) +
                       " scene entries; the first of them is called";
            });
        }
    }
}

// The offsets and texts of the calls' non-empty TargetEntry attributes.
std::vector<std::pair<std::size_t, std::string_view>> callTargets(const ModelReading& reading, xml_node sceneCalls,
                                                                  const SceneModel& model)
{
    std::vector<std::pair<std::size_t, std::string_view>> targets;
    const std::string_view itemName = nameRow(kSceneFileNames, SceneFileItem::SceneCalls).itemName;
    const std::string_view targetName = nameOf(kSceneCallNames, SceneCallItem::TargetEntry);
    std::size_t k = 0;
    for (xml_node call = sceneCalls.first_child(); call; call = call.next_sibling()) {
        if (call.type() != pugi::node_element || call.name() != itemName) continue;
        const std::string_view target = model.SceneCalls[k++].TargetEntry;
        if (!target.empty()) targets.emplace_back(offsetOf(reading, call.attribute(targetName.data())), target);
    }
    return targets;
}

void refuse(const ModelReading& reading, std::size_t offset, std::string reason)
{
    reading.findings->refusal = DocumentFinding{offset, "no scene layout: " + std::move(reason)};
}

std::string layoutNames()
{
    std::string names;
    for (SceneVersion version : kAllSceneVersions) {
        if (!names.empty()) names += ", ";
        names += versionName(version);
    }
    return names;
}

// "; did you mean X instead of Y?" for a missing element or attribute X
// when one of those present, Y, is a near miss of it.
std::string nearMissAttribute(xml_node element, std::string_view wanted)
{
    for (xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::string_view candidates[] = {wanted};
        if (nearMiss(attribute.name(), candidates)) {
            return "; did you mean " + plain(wanted) + " instead of " + plain(attribute.name()) + "?";
        }
    }
    return {};
}

std::string nearMissElement(xml_node element, std::string_view wanted)
{
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const std::string_view candidates[] = {wanted};
        if (child.type() == pugi::node_element && nearMiss(child.name(), candidates)) {
            return "; did you mean " + tag(wanted) + " instead of " + tag(child.name()) + "?";
        }
    }
    return {};
}

// The layout the document names, or none (and the refusal) when it names
// none: the root must be SceneFile with a Layout whose Type is one of the
// five layouts.
SceneVersion layoutOf(const ModelReading& reading, const pugi::xml_document& xml, xml_node root, xml_node& layout)
{
    const std::string_view rootName = nameOf(kDocumentNames, DocumentItem::SceneFile);
    if (!root) {
        const xml_node first = xml.document_element();
        refuse(reading, offsetOf(reading, first),
               "the root element is " + tag(first.name()) + ", not " + tag(rootName));
        return SceneVersion::None;
    }
    const std::string_view layoutName = nameOf(kSceneFileNames, SceneFileItem::Layout);
    for (layout = root.first_child(); layout; layout = layout.next_sibling()) {
        if (layout.type() == pugi::node_element && layout.name() == layoutName) break;
    }
    if (!layout) {
        refuse(reading, offsetOf(reading, root),
               tag(rootName) + " has no " + tag(layoutName) + nearMissElement(root, layoutName));
        return SceneVersion::None;
    }
    const std::string_view typeName = nameOf(kLayoutNames, LayoutItem::Type);
    const xml_attribute type = layout.attribute(typeName.data());
    if (!type) {
        refuse(reading, offsetOf(reading, layout),
               tag(layoutName) + " has no " + plain(typeName) + nearMissAttribute(layout, typeName));
        return SceneVersion::None;
    }
    const SceneVersion version = versionFromTypeText(type.value());
    if (version == SceneVersion::None) {
        std::vector<std::string_view> names;
        for (SceneVersion known : kAllSceneVersions) names.push_back(versionName(known));
        refuse(reading, offsetOf(reading, type),
               plain(typeName) + " " + quoted(type.value()) + " is not one of " + layoutNames() +
                   didYouMean(type.value(), names, plain));
    }
    return version;
}

// Reads a loaded document into `scene`, noting in `findings` what departs
// from the text. A UTF-8 document was parsed in place, in the scene's
// memory, so that the model's texts can view it; one in another encoding
// was parsed in a converted copy that goes with its tree, so its texts are
// copied.
void readSceneModel(const pugi::xml_document& xml, pugi::xml_encoding encoding, LoadedScene& scene,
                    DocumentFindings& findings)
{
    SceneModel& model = scene.model;
    ModelReading reading{.memory = &scene.memory,
                         .copies = encoding == pugi::encoding_utf8 ? nullptr : &scene.texts,
                         .accessorTexts = &scene.accessorTexts,
                         .findings = &findings};
    if (const xml_node first = xml.document_element(); first && first.offset_debug() >= 0) {
        reading.parsedText = first.name() - first.offset_debug();
    }

    const auto top = itemsOf<kDocumentNames>(reading, xml);
    const xml_node root = top.child(DocumentItem::SceneFile);
    xml_node layout;
    scene.version = layoutOf(reading, xml, root, layout);
    if (scene.version == SceneVersion::None) return;
    reading.version = scene.version;

    using I = SceneFileItem;
    const auto items = itemsOf<kSceneFileNames>(reading, root);
    using L = LayoutItem;
    const auto layoutItems = itemsOf<kLayoutNames>(reading, layout);
    model.NumRenderSlots = integerOf(reading, layoutItems.attribute(L::NumRenderSlots));

    readListOf<kSceneFileNames>(reading, items, I::SceneEntries, model.SceneEntries, readSceneEntry);
    readListOf<kSceneFileNames>(reading, items, I::SceneCalls, model.SceneCalls, readSceneCall);
    readListOf<kSceneFileNames>(reading, items, I::UnknownEntriesCL0405, model.UnknownAccessors, accessorText);
    readListOf<kSceneFileNames>(reading, items, I::DebugEntries, model.DebugEntries, readDebugEntry);
    checkCallTargets(reading, model, callTargets(reading, items.child(I::SceneCalls), model));
}

// The memory of a scene read from a document of `size` bytes: the text
// itself, with the zero byte the parser puts at its end, and the model. A
// realistic model takes about half the text's size; one made of many tiny
// elements may take more, and its further lists come from the heap.
constexpr std::size_t kSceneMemoryPerTextByte = 5;
constexpr std::size_t kSceneMemoryBase = std::size_t{1} << 20;

// The memory of the element tree of a document of `size` bytes, which
// takes a few times the text's size at most; only what is used becomes
// memory.
constexpr std::size_t kTreeMemoryPerTextByte = 16;
constexpr std::size_t kTreeMemoryBase = std::size_t{1} << 20;

// A scene whose document's text has been put in its memory, to be parsed
// in place there: the model's texts are then views of the text.
struct SceneBeingRead {
    std::unique_ptr<LoadedScene> scene;
    char* text = nullptr;
    std::size_t size = 0;

    // Room for `textSize` bytes of text.
    char* allocate(std::size_t textSize)
    {
        scene = std::make_unique<LoadedScene>(kSceneMemoryPerTextByte * textSize + kSceneMemoryBase);
        text = static_cast<char*>(scene->memory.allocate(textSize + 1, 1));
        size = textSize;
        return text;
    }
};

// Parses the document's text in place and, when it loads, reads it into
// the scene, noting in `findings` what departs from the text; the tree is
// gone on return.
pugi::xml_parse_result parseAndRead(SceneBeingRead& reading, unsigned parseOptions, DocumentFindings& findings)
{
    DocumentMemory treeMemory(kTreeMemoryPerTextByte * reading.size + kTreeMemoryBase);
    const XmlTreeMemory treeMemoryInUse(treeMemory);
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer_inplace(reading.text, reading.size, parseOptions);
    if (result) readSceneModel(xml, result.encoding, *reading.scene, findings);
    return result;
}

ConversionFailure loadFailure(const pugi::xml_parse_result& result, std::string_view original)
{
    const TextPosition position = textPosition(original, result.encoding, static_cast<std::size_t>(result.offset));
    return ConversionFailure(result.description(), locationText(position));
}

// The whole text of the file at `input` (standard input for "-").
std::string wholeText(const std::filesystem::path& input)
{
    std::string text;
    text.resize(readWholeFile(input, [&](std::size_t fileSize) {
        text.resize(fileSize);
        return text.data();
    }));
    return text;
}

// The text of the file at `input` as it was before parsing changed it in
// place; none when it cannot be read again.
std::optional<std::string> originalText(const std::filesystem::path& input)
{
    try {
        return wholeText(input);
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

// Refuses a binary scene file before the XML library makes "no document
// element" of it.
void requireNotSceneFile(std::string_view text)
{
    if (beginsWithSceneMagic({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()})) {
        throw ConversionFailure("this is a binary scene file; Kelpdump decompiles it");
    }
}

}  // namespace

LoadedScene::LoadedScene(std::size_t memoryCapacity)
    : LoadedSceneMemory(memoryCapacity),
      texts(&memory),
      accessorTexts(&memory),
      model{.SceneEntries = List<SceneEntry>(&memory),
            .SceneCalls = List<SceneCall>(&memory),
            .DebugEntries = List<DebugEntry>(&memory),
            .UnknownAccessors = List<AccessorText>(&memory)}
{
}

std::unique_ptr<LoadedScene> readSceneDocument(const std::filesystem::path& input, Warnings& warnings)
{
    // Standard input cannot be read a second time for the places: its text
    // is kept and read from memory.
    if (isStandardStream(input)) {
        const std::string text = wholeText(input);
        return readSceneDocument(std::string_view(text), warnings);
    }
    SceneBeingRead reading;
    DocumentFindings findings;
    reading.size = readWholeFile(input, [&](std::size_t fileSize) { return reading.allocate(fileSize); });
    requireNotSceneFile({reading.text, reading.size});
    const pugi::xml_parse_result result = parseAndRead(reading, kSceneParseOptions, findings);
    if (!result || !findings.empty()) {
        // Loading changed the text in place; read it again for the places
        // (a pipe reads back empty, or as something else: then its errors
        // are placed at 1:1 and its warnings nowhere).
        std::optional<std::string> original = originalText(input);
        if (original && original->size() != reading.size) original.reset();
        if (!result) {
            reading.scene.reset();
            throw loadFailure(result, original.value_or(std::string()));
        }
        reportFindings(findings, original ? std::optional<std::string_view>(*original) : std::nullopt, result.encoding,
                       warnings);
    }
    return std::move(reading.scene);
}

std::unique_ptr<LoadedScene> readSceneDocument(std::string_view xmlText, Warnings& warnings, unsigned parseOptions)
{
    requireNotSceneFile(xmlText);
    SceneBeingRead reading;
    DocumentFindings findings;
    std::copy(xmlText.begin(), xmlText.end(), reading.allocate(xmlText.size()));
    const pugi::xml_parse_result result = parseAndRead(reading, parseOptions, findings);
    if (!result) throw loadFailure(result, xmlText);
    if (!findings.empty()) reportFindings(findings, xmlText, result.encoding, warnings);
    return std::move(reading.scene);
}
