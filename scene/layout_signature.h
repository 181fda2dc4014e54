#pragma once

#include "scene/scene_version.h"

#include <cstdint>
#include <span>

// The words stored from offset 4 of a scene file, right after the magic.
// Each layout has its own fixed run; a reader recognises the layout by it
// and a writer emits it verbatim. The second word is the header size, the
// third the size of one scene entry record, the later ones the sizes of the
// other record kinds. No version has an empty signature.
std::span<const std::uint32_t> layoutSignature(SceneVersion version);
