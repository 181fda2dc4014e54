#pragma once

#include "scene/scene_version.h"

#include <cstdint>
#include <filesystem>

struct GenerationSettings {
    SceneVersion version = SceneVersion::None;
    std::uint64_t targetBytes = 0;
    std::uint64_t seed = 1;
};

struct GenerationSummary {
    std::uint64_t bytes = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t sceneCallCount = 0;
    std::uint32_t debugEntryCount = 0;
    std::uint32_t unknownEntryCount = 0;
    std::uint32_t distinctAccessorCount = 0;
};

// Writes a scene document of the given layout, in the decompiler's text, of
// about targetBytes bytes (at least one scene entry), the same for the same
// settings. Throws std::runtime_error naming the file when it cannot be
// written.
GenerationSummary writeSceneDocument(const GenerationSettings& settings, const std::filesystem::path& outputPath);
