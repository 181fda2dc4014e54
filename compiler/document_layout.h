#pragma once

// The layout a document names, which every other reading of it depends on.

#include "compiler/element_reading.h"
#include "scene/scene_version.h"

#include <pugixml.hpp>

// The layout the document names, or none (and the refusal) when it names
// none: the root must be SceneFile with a Layout whose Type is one of the
// five layouts. `root` is the SceneFile element, if the document has one;
// `layout` is set to its Layout element.
SceneVersion layoutOf(const ModelReading& reading, const pugi::xml_document& xml, pugi::xml_node root,
                      pugi::xml_node& layout);
