/*
 * Picks accessors from a fixed pool of ids and writes them as text. makeAccessorNames sizes the
 * pool; each appendAccessor call then draws an id, marks it in the used flags and writes it as a
 * number or a Get name. usedAccessorCount counts the marks, so it belongs after the last append.
 */
#include "accessor_names.h"

#include "scene_words.h"
#include "text_append.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::uint32_t kRoleCount = static_cast<std::uint32_t>(AccessorRole::Count);

// Indexed by the enum value, so the order must follow AccessorRole.
constexpr std::array<std::string_view, kRoleCount> kRoleWords = {
    "DrawStatus", "Transform", "ObjectData", "Init", "PreRender", "Purge", "ObjectId", "Pose", "KValue",
    "TexArg", "TexSource",
    "NearClip", "FarClip", "MorphWeights", "MorphCount", "ModelTransform", "ModelVisible", "ModelColor",
    "ModelArg", "LayerState", "VarValue", "LightSet1", "LightSet2", "LightBlend",
    "OnFrame", "DebugValue", "Unknown",
};

// FIFA06 accessors are slot numbers in a game module; start above the low
// slots so the numbers have a realistic number of digits.
constexpr std::uint32_t kFirstAccessorSlot = 1024;

}  // namespace

AccessorNames makeAccessorNames(bool numeric, std::uint32_t distinctCount)
{
    AccessorNames names;
    names.numeric = numeric;
    // At least 1, because randomBelow needs a non-zero bound.
    names.perRole = std::max<std::uint32_t>(1, distinctCount / kRoleCount);
    names.used.assign(static_cast<std::size_t>(names.perRole) * kRoleCount, false);
    return names;
}

void appendAccessor(std::string& text, AccessorNames& names, AccessorRole role, RandomSource& random)
{
    const std::uint32_t roleIndex = static_cast<std::uint32_t>(role);
    const std::uint32_t member = randomFavouringLow(random, names.perRole);
    // Interleaving the roles keeps ids unique: with 27 roles, member 2 of Transform (1) is 2 * 27
    // + 1 = 55, written as 1079 when numeric.
    const std::uint32_t id = member * kRoleCount + roleIndex;
    names.used[id] = true;
    if (names.numeric) {
        appendDecimal(text, kFirstAccessorSlot + id);
        return;
    }
    text.append("Get");
    text.append(subjectWord(member));
    text.append(kRoleWords[roleIndex]);
    // Subject words repeat after 48 members; member 49 becomes GetBallTransform_1, distinct from
    // member 1, GetBallTransform.
    const std::uint32_t variant = member / subjectCount();
    if (variant != 0) {
        text.push_back('_');
        appendDecimal(text, variant);
    }
}

std::uint32_t usedAccessorCount(const AccessorNames& names)
{
    return static_cast<std::uint32_t>(std::count(names.used.begin(), names.used.end(), true));
}
