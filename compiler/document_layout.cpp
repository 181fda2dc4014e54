/*
 * Finds the scene layout that a document names by going from its root to the first Layout child
 * and on to that element's Type. A step that fails stores a refusal in the reading's findings and
 * ends the search with None, so one call makes at most one refusal. Nothing is thrown here;
 * reportFindings raises the stored refusal later. The refusal for a missing Layout or Type also
 * carries a hint when a near miss of the name is present.
 */
#include "compiler/document_layout.h"

#include "common/near_miss.h"
#include "scene/record_descriptions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using pugi::xml_attribute;
using pugi::xml_node;

namespace {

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
        // The search runs the other way round from didYouMean: the name that is present counts as
        // the typed one, and the wanted name is the only candidate.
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

}  // namespace

SceneVersion layoutOf(const ModelReading& reading, const pugi::xml_document& xml, xml_node root, xml_node& layout)
{
    const std::string_view rootName = rowOf<kDocumentDescription>(DocumentField::SceneFile)->name;
    if (!root) {
        const xml_node first = xml.document_element();
        refuse(reading, offsetOf(reading, first),
               "the root element is " + tag(first.name()) + ", not " + tag(rootName));
        return SceneVersion::None;
    }
    const std::string_view layoutName = rowOf<kHeaderDescription>(HeaderField::Layout)->name;
    // The caller's handle is the loop variable, so it ends as the first Layout element, or null
    // when the walk runs out.
    for (layout = root.first_child(); layout; layout = layout.next_sibling()) {
        if (layout.type() == pugi::node_element && layout.name() == layoutName) break;
    }
    if (!layout) {
        refuse(reading, offsetOf(reading, root),
               tag(rootName) + " has no " + tag(layoutName) + nearMissElement(root, layoutName));
        return SceneVersion::None;
    }
    const std::string_view typeName = rowOf<kLayoutDescription>(LayoutField::Type)->name;
    // pugixml takes a C string here, so the name in the table must end in a null character.
    const xml_attribute type = layout.attribute(typeName.data());
    if (!type) {
        refuse(reading, offsetOf(reading, layout),
               tag(layoutName) + " has no " + plain(typeName) + nearMissAttribute(layout, typeName));
        return SceneVersion::None;
    }
    const SceneVersion version = versionFromTypeText(type.value());
    // An unknown Type is refused at the attribute itself, with the known layouts listed; `layout`
    // stays set although None is returned.
    if (version == SceneVersion::None) {
        std::vector<std::string_view> names;
        for (SceneVersion known : kAllSceneVersions) names.push_back(versionName(known));
        refuse(reading, offsetOf(reading, type),
               plain(typeName) + " " + quoted(type.value()) + " is not one of " + layoutNames() +
                   didYouMean(type.value(), names, plain));
    }
    return version;
}
