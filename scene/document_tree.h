#pragma once

// The tree of the XML scene document: each element that has names of its
// own (attributes, accessors, lists, elements), with the table of those
// names. An element is found here by the name its parent's table gives it,
// so walking from the root's table reaches every name of the document.

#include "scene/document_names.h"
#include "scene/record_descriptions.h"

#include <string_view>

struct ElementNames {
    std::string_view element;
    NameTableView names;
};

// The element of the items of a list of a description, with its names.
template <typename Field>
constexpr ElementNames itemsOfList(const FieldRow<Field>& list)
{
    return {list.items.name, list.items.names};
}

// The element of a record of its own of a description, with its names.
template <typename Field>
constexpr ElementNames elementOfRecord(const FieldRow<Field>& record)
{
    return {record.name, record.items.names};
}

inline constexpr ElementNames kElementNames[] = {
    elementOfRecord(*rowOf<kDocumentDescription>(DocumentField::SceneFile)),
    elementOfRecord(*rowOf<kHeaderDescription>(HeaderField::Layout)),
    itemsOfList(listRowOf<kHeaderDescription>(HeaderField::SceneEntriesOffset)),
    itemsOfList(listRowOf<kSceneEntryDescription>(EntryField::TexBlocksOffset)),
    itemsOfList(listRowOf<kTexBlockDescription>(TexBlockField::TexturesOffset)),
    itemsOfList(listRowOf<kTexBlockDescription>(TexBlockField::AssignmentsOffset)),
    itemsOfList(listRowOf<kSceneEntryDescription>(EntryField::ModelBlocksOffset)),
    itemsOfList(listRowOf<kModelBlockDescription>(ModelBlockField::LayerOptionsOffset)),
    itemsOfList(listRowOf<kModelBlockDescription>(ModelBlockField::VariablesOffset)),
    elementOfRecord(*rowOf<kModelBlockDescription>(ModelBlockField::LightConfigOffset)),
    itemsOfList(listRowOf<kHeaderDescription>(HeaderField::SceneCallsOffset)),
    itemsOfList(listRowOf<kHeaderDescription>(HeaderField::DebugEntriesOffset)),
};

// The names of `element`; none for an element without names of its own (an
// accessor).
constexpr const NameTableView* namesOfElement(std::string_view element)
{
    for (const ElementNames& entry : kElementNames) {
        if (entry.element == element) return &entry.names;
    }
    return nullptr;
}
