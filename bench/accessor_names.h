#pragma once

#include "random_source.h"

#include <cstdint>
#include <string>
#include <vector>

// What an accessor does in a generated scene. Each role has its own pool of
// accessors, so a transform accessor is named like one ("GetBallTransform",
// "GetBallTransform_2") and FIFA06 numbers of different roles never meet.
enum class AccessorRole : std::uint8_t {
    DrawStatus, Transform, ObjectData, Init, PreRender, Purge, ObjectId, Pose, KValue,
    TextureArgument, TextureSource,
    NearClip, FarClip, MorphWeights, MorphWeightsCount, ModelTransform, ModelDrawStatus, ModelColor,
    ModelArgument, LayerState, VariableValue, LightSet1, LightSet2, LightInterpolate,
    Callback, DebugValue, Unknown,
    Count
};

// The accessors of one document: names in FIFA2003 to CL0405, decimal
// numbers in FIFA06. Which ones were written is tracked for the summary.
struct AccessorNames {
    bool numeric = false;
    std::uint32_t perRole = 0;
    std::vector<bool> used;
};

// About distinctCount accessors in all, spread over the roles.
AccessorNames makeAccessorNames(bool numeric, std::uint32_t distinctCount);

// Appends the text of an accessor of that role, a few of them used often
// and most rarely.
void appendAccessor(std::string& text, AccessorNames& names, AccessorRole role, RandomSource& random);

std::uint32_t usedAccessorCount(const AccessorNames& names);
