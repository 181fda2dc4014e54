#pragma once

#include "document_context.h"

#include <cstdint>
#include <string>

// Appends one SceneEntry element, with its texture and model blocks, in the
// decompiler's text: about 1 KB on average, ranging from a bare entry of
// two lines to one with several blocks.
void appendSceneEntry(std::string& text, DocumentContext& context, std::uint32_t entryIndex);
