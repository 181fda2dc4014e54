#pragma once

// The steps of a round trip, shared by the property and loss tests.

#include "compiler/compile_scene.h"
#include "compiler/write_scene.h"
#include "decompiler/decompile_scene.h"
#include "scene_generator.h"

#include <cstdint>
#include <string>
#include <vector>

// The binary file Kelppack writes for a generated scene.
inline std::vector<std::uint8_t> compileModel(GeneratedScene& scene)
{
    const BinaryBuffer file = writeScene(scene.model, scene.version);
    return {file.bytes().begin(), file.bytes().end()};
}

inline std::string decompile(const std::vector<std::uint8_t>& file)
{
    return decompileToText(file, GameModule{});
}
