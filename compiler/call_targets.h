#pragma once

// The scene calls' TargetEntry names, checked against the scene entries'
// names once both are read.

#include "compiler/element_reading.h"
#include "compiler/scene_model.h"

#include <cstddef>
#include <span>
#include <string_view>

// A call's TargetEntry as it was read: where its attribute is, and the name
// (not empty).
struct CalledEntry {
    std::size_t offset;
    std::string_view name;
};

// A call whose TargetEntry names no entry calls the first one, and one that
// names several calls the first of them; both are told, at the calls'
// TargetEntry attributes.
void checkCallTargets(const ModelReading& reading, const SceneModel& model, std::span<const CalledEntry> calledEntries);
