#pragma once

// The text of an accessor element, and what is told about it: content
// beside its one text, a text that begins or ends with a line break (in the
// layouts that name accessors), a FIFA06 accessor number that does not read
// as one.

#include "compiler/element_reading.h"
#include "compiler/scene_model.h"

#include <pugixml.hpp>

// The text of an accessor element: its first text or CDATA child, empty
// (the null accessor) when there is none or the element is absent. A text
// is numbered while its bytes are at hand, and the numbering's copy is
// returned with its number, which equal texts share.
AccessorText accessorText(const ModelReading& reading, pugi::xml_node element);
