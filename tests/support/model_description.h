#pragma once

// Every field of a scene model as text, one record a line: floats as their
// bits, texts in brackets, accessors with the reader's number of their text
// ("#-" for none). Two models are the same when their descriptions are.

#include "scene_model.h"

#include <string>

std::string describeModel(const SceneModel& model);
