#pragma once

#include "scene/scene_version.h"

#include <string>

// The XML Schema (XSD 1.0) of the scene document of `version` (not None) in
// the form Kelpdump writes it: its elements in the order it writes them,
// only those the layout has, and the syntax of every value where a pattern
// can state it. It is made from the document's tables (document_tree.h),
// so it follows every change to them. Kelppack reads more leniently than
// the schema allows: what the schema refuses, Kelppack warns about or
// takes as it is.
std::string sceneSchema(SceneVersion version);
