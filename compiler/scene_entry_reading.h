#pragma once

// Reading the scene entries' elements into their records, with their texture blocks
// (their textures and texture assignments) and their model blocks (their
// format arguments, layer options, variables and light configuration).

#include "compiler/element_reading.h"
#include "compiler/list_reading.h"
#include "compiler/scene_model.h"

#include <pugixml.hpp>

// Reads the SceneEntry elements of `container` (none when the document has
// no SceneEntries) into `entries`, a new list, as readItems reads a list.
void readSceneEntries(const ModelReading& reading, const pugi::xml_node* container, List<SceneEntry>& entries);
