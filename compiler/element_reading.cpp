#include "compiler/element_reading.h"

#include "common/same_bytes.h"
#include "compiler/schema_reference.h"
#include "compiler/text_position.h"

#include <memory>
#include <type_traits>

using pugi::xml_attribute;
using pugi::xml_node;

std::size_t offsetOf(const ModelReading& reading, const char* at)
{
    return reading.parsedText && at >= reading.parsedText ? static_cast<std::size_t>(at - reading.parsedText) : 0;
}

namespace {

// The offset of an element whose name is at `name`: at its "<".
std::size_t elementOffset(const ModelReading& reading, const char* name)
{
    const std::size_t offset = offsetOf(reading, name);
    return offset > 0 ? offset - 1 : 0;
}

}  // namespace

std::size_t offsetOf(const ModelReading& reading, xml_node element)
{
    return elementOffset(reading, element.name());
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

// "attribute X of <E>", "<X> in <E>", of the item that `row` names.
std::string itemWhat(xml_node element, const NameRowView& row)
{
    return (row.kind == NameKind::Attribute ? "attribute " + plain(row.name) + " of " : tag(row.name) + " in ") +
           tag(element.name());
}

// Apart from the walk, which meets them seldom: a second item of a name, a
// name that this layout ignores.
[[gnu::noinline]] void warnSecondItem(const ModelReading& reading, xml_node element, const NameRowView& row,
                                      std::size_t offset)
{
    warn(reading, offset, [&] { return "second " + itemWhat(element, row) + " is ignored"; });
}

[[gnu::noinline]] void warnIgnoredItem(const ModelReading& reading, xml_node element, const NameRowView& row,
                                       std::size_t offset)
{
    warn(reading, offset, [&] { return itemWhat(element, row) + ignoredInLayout(reading); });
}

// Keeps `handle` (an attribute or a child element of `element`, named as
// row `k` of `table` says, its name at `name`) as the first of its name, or
// warns that a second one is ignored; warns too when the layout ignores the
// name. The offset of a warning is worked out only when there is one.
template <typename Handle>
void takeFirst(const ModelReading& reading, xml_node element, const NameTableView& table, std::size_t k,
               Handle handle, const char* name, const ItemPlaces& places)
{
    constexpr bool kAttribute = std::is_same_v<Handle, xml_attribute>;
    const auto offset = [&] { return kAttribute ? offsetOf(reading, name) : elementOffset(reading, name); };
    const NameRowView& row = table.rows[k];
    if (places.found[k] != FoundAs::None) {
        warnSecondItem(reading, element, row, offset());
        return;
    }
    if constexpr (kAttribute) {
        places.found[k] = FoundAs::Attribute;
        std::construct_at(&places.items[k].attribute, handle);
    } else {
        places.found[k] = FoundAs::Child;
        std::construct_at(&places.items[k].child, handle);
    }
    if (row.readIn != inEveryLayout && !row.readIn(reading.version)) {
        warnIgnoredItem(reading, element, row, offset());
    }
}

// Of a child of `element` without a name, met by a walk of its children:
// whether it is the null handle past the last one, which ends the walk (so
// the name, looked at anyway, tells the end, and only a child without one
// calls for a test of the handle); a text among them is warned about.
bool endsWalk(const ModelReading& reading, xml_node element, xml_node child)
{
    if (!child) return true;
    if (isText(child)) warnText(reading, element, child.value());
    return false;
}

}  // namespace

void findItems(const ModelReading& reading, xml_node element, const NameTableView& table, ItemPlaces places)
{
    // The walk of the attributes ends at the null handle past the last, told
    // by its empty name (the parse gives every attribute a name), as the
    // walk of the children does (endsWalk).
    for (xml_attribute attribute = element.first_attribute();; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        if (*name == '\0') break;
        const std::size_t row = findRow(table, name, true);
        if (row == NameTableView::kNoRow) {
            const bool ofRoot = element.parent().type() == pugi::node_document;
            if (!ofRoot || !isSchemaReference(element, attribute)) {
                warnUnknownAttribute(reading, element, attribute, [&] { return namesOf(table, true); });
            }
            continue;
        }
        takeFirst(reading, element, table, row, attribute, name, places);
    }
    for (xml_node child = element.first_child();; child = child.next_sibling()) {
        const char* name = child.name();
        if (*name == '\0') {
            if (endsWalk(reading, element, child)) break;
            continue;
        }
        // Only elements are read, and every name of the table is one.
        const std::size_t row = findRow(table, name, false);
        if (row == NameTableView::kNoRow) {
            if (child.type() == pugi::node_element) {
                warnUnknownElement(reading, element, child, [&] { return namesOf(table, false); });
            }
            continue;
        }
        takeFirst(reading, element, table, row, child, name, places);
    }
    warnOwnText(reading, element);
}

void findListItems(const ModelReading& reading, xml_node container, std::string_view itemName,
                   std::vector<xml_node>& items)
{
    for (xml_attribute attribute = container.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        warnUnknownAttribute(reading, container, attribute, noCandidates);
    }
    for (xml_node item = container.first_child();; item = item.next_sibling()) {
        const char* name = item.name();
        if (*name == '\0') {
            if (endsWalk(reading, container, item)) break;
            continue;
        }
        const std::string_view typed(name);
        if (typed.size() == itemName.size() && sameBytes(typed.data(), itemName.data(), itemName.size())) {
            items.push_back(item);
        } else if (item.type() == pugi::node_element) {
            warnUnknownElement(reading, container, item, [&] { return std::vector<std::string_view>{itemName}; });
        }
    }
    warnOwnText(reading, container);
}
