#include "compiler/element_reading.h"

#include "compiler/schema_reference.h"
#include "compiler/text_position.h"

using pugi::xml_attribute;
using pugi::xml_node;

std::size_t offsetOf(const ModelReading& reading, const char* at)
{
    return reading.parsedText && at >= reading.parsedText ? static_cast<std::size_t>(at - reading.parsedText) : 0;
}

std::size_t offsetOf(const ModelReading& reading, xml_node element)
{
    const std::size_t name = offsetOf(reading, element.name());
    return name > 0 ? name - 1 : 0;  // at its "<"
}

std::size_t offsetOf(const ModelReading& reading, xml_attribute attribute)
{
    return offsetOf(reading, attribute.name());
}

std::string quoted(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string tag(std::string_view name)
{
    std::string result = "<";
    result += name;
    result += '>';
    return result;
}

std::string plain(std::string_view name)
{
    return std::string(name);
}

std::vector<std::string_view> noCandidates()
{
    return {};
}

std::string placeIn(xml_node element)
{
    return element.type() == pugi::node_document ? "outside any element" : "in " + tag(element.name());
}

bool isText(xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void warnText(const ModelReading& reading, xml_node element, std::string_view text)
{
    note(reading, [&] {
        return DocumentFinding{firstCharacterOffset(*reading.landmarks, offsetOf(reading, text.data()), text),
                               "text " + placeIn(element) + " is ignored"};
    });
}

void warnOwnText(const ModelReading& reading, xml_node element)
{
    const char* own = element.value();
    if (*own != '\0') warnText(reading, element, own);
}

std::string ignoredInLayout(const ModelReading& reading)
{
    return " is ignored in the " + std::string(versionName(reading.version)) + " layout";
}

std::vector<std::string_view> namesOf(const NameTableView& table, bool attributes)
{
    std::vector<std::string_view> found;
    for (const NameRowView& row : table.rows) {
        if (!row.name.empty() && (row.kind == NameKind::Attribute) == attributes) found.push_back(row.name);
    }
    return found;
}

namespace {

// Keeps `node` (an attribute or a child element of `element`, named as row
// `k` of `table` says) as the first of its name, or warns that a second one
// is ignored; warns too when the layout ignores the name.
template <typename Node, typename Place>
void takeFirst(const ModelReading& reading, xml_node element, const NameTableView& table, std::size_t k, Node node,
               std::span<Place> firsts, std::span<bool> found)
{
    const NameRowView& row = table.rows[k];
    // "attribute X of <E>", "<X> in <E>"
    auto what = [&] {
        return (row.kind == NameKind::Attribute ? "attribute " + plain(row.name) + " of " : tag(row.name) + " in ") +
               tag(element.name());
    };
    if (found[k]) {
        warn(reading, offsetOf(reading, node), [&] { return "second " + what() + " is ignored"; });
        return;
    }
    found[k] = true;
    firsts[k] = node.internal_object();
    if (row.readIn != inEveryLayout && !row.readIn(reading.version)) {
        warn(reading, offsetOf(reading, node), [&] { return what() + ignoredInLayout(reading); });
    }
}

}  // namespace

void findItems(const ModelReading& reading, xml_node element, const NameTableView& table, ItemPlaces places)
{
    for (xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const std::size_t row = findRow(table, attribute.name(), true);
        if (row == NameTableView::kNoRow) {
            const bool ofRoot = element.parent().type() == pugi::node_document;
            if (!ofRoot || !isSchemaReference(element, attribute)) {
                warnUnknownAttribute(reading, element, attribute, [&] { return namesOf(table, true); });
            }
            continue;
        }
        takeFirst(reading, element, table, row, attribute, places.attributes, places.found);
    }
    for (xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // Only elements have names, and every name of the table is one.
        const std::size_t row = findRow(table, child.name(), false);
        if (row == NameTableView::kNoRow) {
            if (child.type() == pugi::node_element) {
                warnUnknownElement(reading, element, child, [&] { return namesOf(table, false); });
            } else if (isText(child)) {
                warnText(reading, element, child.value());
            }
            continue;
        }
        takeFirst(reading, element, table, row, child, places.children, places.found);
    }
    warnOwnText(reading, element);
}

std::size_t checkListContainer(const ModelReading& reading, xml_node container, std::string_view itemName)
{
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
    return count;
}
