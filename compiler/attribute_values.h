#pragma once

// The values of a record's attributes as the reader takes them, each told
// where its text does not read in full: texts, integers, the bounding
// sphere, a TargetTag longer than its four bytes, the items of a "list"
// VarType.

#include "compiler/element_reading.h"
#include "compiler/scene_model.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string_view>

// The attribute's value, where it lies in the document's text, or else a
// copy.
std::string_view textOf(const ModelReading& reading, pugi::xml_attribute attribute);

// An integer attribute (ObjectId, Order, ...), read by
// readUnsignedInteger.
std::uint32_t integerOf(const ModelReading& reading, pugi::xml_attribute attribute);

// The bounding sphere: there is one when the center splits into three
// parts, or when a radius is given at all (even empty). The center's
// numbers read as strtof reads them, the radius as strtod reads it,
// narrowed to float. Sets the words of the sphere in `entry`: HasBounds,
// the center's three and the radius.
void readBounds(const ModelReading& reading, pugi::xml_attribute center, pugi::xml_attribute radius,
                RecordValues<EntryField>& entry);

// A TargetTag of more than four bytes, of which only the first four are
// stored.
void checkTargetTag(const ModelReading& reading, pugi::xml_attribute targetTag);

// What of a "list" VarType is left out or stored otherwise than typed.
void checkListItems(const ModelReading& reading, pugi::xml_attribute varType);
