#pragma once

// Reading one element of a scene document against the table of its names,
// and noting each place where the reading departs from the text: a name
// that means nothing there or that this layout ignores, a second singular
// item, a text where none is read. The record readers of
// read_scene_document.cpp are built on it; what does not depend on the
// table's item type is written once, over the table's NameTableView.

#include "common/near_miss.h"
#include "compiler/document_findings.h"
#include "compiler/text_landmarks.h"
#include "compiler/text_numbering.h"
#include "compiler/text_pool.h"
#include "scene/document_names.h"
#include "scene/scene_version.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct CalledEntry;

// What every part of reading one document needs to know.
struct ModelReading {
    SceneVersion version = SceneVersion::None;
    std::pmr::memory_resource* memory = nullptr;  // where the model's lists go
    TextPool* copies = nullptr;                   // where texts are copied; none when they stay in the document's text
    TextNumbering* accessorTexts = nullptr;       // one copy of each distinct accessor text
    DocumentFindings* findings = nullptr;         // what departs from the text
    const char* parsedText = nullptr;             // where the offsets of the findings count from
    const TextLandmarks* landmarks = nullptr;     // what was kept of the original text, to place findings
    std::vector<CalledEntry>* calledEntries = nullptr;  // the scene calls' entry references, as they are read
    // The items of the lists being read, found in one walk of each list's
    // container and read from here; a list inside an item puts its items
    // above the others and takes them off again once they are read.
    std::vector<pugi::xml_node>* listItems = nullptr;
};

// Offsets into the parsed text, where findings are placed: of a byte, of an
// element's "<", of an attribute's name.
std::size_t offsetOf(const ModelReading& reading, const char* at);
std::size_t offsetOf(const ModelReading& reading, pugi::xml_node element);
std::size_t offsetOf(const ModelReading& reading, pugi::xml_attribute attribute);

// Pieces of the warnings' texts: a text in double quotes, a name as a tag
// ("<Name>"), a name as it stands.
std::string quoted(std::string_view text);
std::string tag(std::string_view name);
std::string plain(std::string_view name);

// No names to suggest, where nothing is meaningful.
std::vector<std::string_view> noCandidates();

// "in <E>", or outside the root.
std::string placeIn(pugi::xml_node element);

// Whether `node` is a text (plain or CDATA).
bool isText(pugi::xml_node node);

// A text of `element` that is not read, placed at its first character that
// is not white space in the original text.
void warnText(const ModelReading& reading, pugi::xml_node element, std::string_view text);

// The parse keeps the first text of an element in the element itself when
// it comes before any child (or in a text node of its own, with other
// options): a text of an element that reads none.
void warnOwnText(const ModelReading& reading, pugi::xml_node element);

// " is ignored in the <layout> layout", of the layout being read.
std::string ignoredInLayout(const ModelReading& reading);

// Notes the finding that `make` builds, unless the findings are full: a
// document can hold millions of slips, and only their number is kept then.
template <typename MakeFinding>
void note(const ModelReading& reading, MakeFinding make)
{
    if (reading.findings->full()) {
        ++reading.findings->unlisted;
    } else {
        reading.findings->warnings.push_back(make());
    }
}

// A warning at `offset` whose message `message` builds.
template <typename MakeMessage>
void warn(const ModelReading& reading, std::size_t offset, MakeMessage message)
{
    note(reading, [&] { return DocumentFinding{offset, message()}; });
}

// "; did you mean X?" with the name that `typed` most likely stands for
// among `candidates`, each written by `spell`; nothing when none is close.
template <typename Spell>
std::string didYouMean(std::string_view typed, const std::vector<std::string_view>& candidates, Spell spell)
{
    const std::optional<std::string_view> closest = nearMiss(typed, candidates);
    return closest ? "; did you mean " + spell(*closest) + "?" : std::string();
}

// The names of a table's attributes (`attributes`) or child elements.
std::vector<std::string_view> namesOf(const NameTableView& table, bool attributes);

// `candidates` gives the names meant at that place, for the hint.
template <typename Candidates>
void warnUnknownAttribute(const ModelReading& reading, pugi::xml_node element, pugi::xml_attribute attribute,
                          Candidates candidates)
{
    warn(reading, offsetOf(reading, attribute), [&] {
        return "unknown attribute " + plain(attribute.name()) + " of " + tag(element.name()) +
               didYouMean(attribute.name(), candidates(), plain);
    });
}

template <typename Candidates>
void warnUnknownElement(const ModelReading& reading, pugi::xml_node element, pugi::xml_node child, Candidates candidates)
{
    warn(reading, offsetOf(reading, child), [&] {
        return "unknown element " + tag(child.name()) + " " + placeIn(element) +
               didYouMean(child.name(), candidates(), tag);
    });
}

// Where one item of an element was found: a row of its table names either
// an attribute or a child element, so one handle serves both. pugixml makes
// its handles in calls of its own, so a handle is copied in as the walk
// meets it and copied out as it is, never made again from its node.
union FoundItem {
    FoundItem() {}  // made when found (std::construct_at)
    pugi::xml_attribute attribute;
    pugi::xml_node child;
};
static_assert(std::is_trivially_copyable_v<pugi::xml_attribute> && std::is_trivially_copyable_v<pugi::xml_node>,
              "a handle is a pointer to its node, copied as one");

// Which of the handles of a FoundItem is set, if any.
enum class FoundAs : std::uint8_t { None, Attribute, Child };

// Where the items of one element were found, by row of its table: the
// first attribute or child element of each row's name.
struct ItemPlaces {
    std::span<FoundItem> items;
    std::span<FoundAs> found;
};

// The attributes and child elements of one element that its table names,
// the first of each; every other attribute, element and text in it is
// warned about, and so is a name that this layout ignores.
template <typename Item, std::size_t N>
struct ElementItems {
    // Only the places of the items found are set, and only they are read:
    // most elements have a few of the items their table names.
    std::array<FoundItem, N> items;
    std::array<FoundAs, N> found{};

    bool has(Item item) const { return found[static_cast<std::size_t>(item)] != FoundAs::None; }
    pugi::xml_attribute attribute(Item item) const
    {
        const std::size_t k = static_cast<std::size_t>(item);
        return found[k] == FoundAs::Attribute ? items[k].attribute : pugi::xml_attribute();
    }
    pugi::xml_node child(Item item) const
    {
        const std::size_t k = static_cast<std::size_t>(item);
        return found[k] == FoundAs::Child ? items[k].child : pugi::xml_node();
    }
    // The child element found for `item`, or none: a container that is
    // absent (the usual case of most lists) is told without making a null
    // handle, which takes a call of the library.
    const pugi::xml_node* foundChild(Item item) const
    {
        const std::size_t k = static_cast<std::size_t>(item);
        return found[k] == FoundAs::Child ? &items[k].child : nullptr;
    }
    ItemPlaces places() { return {items, found}; }
};

// Finds the items of `element`, whose names are those of `table`, into
// `places`, and warns about everything else in it (but for the attributes
// by which the root names its schema, schema_reference.h): the generic
// element reader, written once for every table.
void findItems(const ModelReading& reading, pugi::xml_node element, const NameTableView& table, ItemPlaces places);

// Warns about everything in the list element `container` but its
// `itemName` elements, and appends those to `items` in document order: one
// walk checks the container and finds the items to read.
void findListItems(const ModelReading& reading, pugi::xml_node container, std::string_view itemName,
                   std::vector<pugi::xml_node>& items);
