#pragma once

// The scene calls' TargetEntry names, checked against the scene entries'
// names once both are read.

#include "compiler/element_reading.h"
#include "compiler/scene_model.h"

#include <pugixml.hpp>

// A call whose TargetEntry names no entry calls the first one, and one that
// names several calls the first of them; both are told, at the calls'
// TargetEntry attributes in `sceneCalls`.
void checkCallTargets(const ModelReading& reading, const SceneModel& model, pugi::xml_node sceneCalls);
