#pragma once

// Every field of a scene model as text, one record a line: floats as their
// bits, texts in brackets, accessors with the reader's number of their text
// ("#-" for none). Two models are the same when their descriptions are.

#include "compiler/scene_model.h"

#include <string>
#include <string_view>

std::string describeModel(const SceneModel& model);

// What the reader makes of `xml` with the XML library's `parseOptions`: the
// version and the described model followed by the reader's warnings, or
// "not loaded", the failure's place and its reason.
std::string describeReading(std::string_view xml, unsigned parseOptions);
