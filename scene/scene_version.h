#pragma once

#include <cstdint>
#include <string_view>

// The layout of a scene file. The values are ordered: FIFA2005 and later
// means FIFA2005, CL0405 and FIFA06.
enum class SceneVersion : std::uint8_t {
    None = 0,  // not recognised
    FIFA2003 = 1,
    FIFA2004 = 2,
    FIFA2005 = 3,
    CL0405 = 4,
    FIFA06 = 5,
};

inline constexpr SceneVersion kAllSceneVersions[] = {
    SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005, SceneVersion::CL0405, SceneVersion::FIFA06,
};

// The text of the document's Layout/Type: "FIFA2003" ... "FIFA06", and
// "UNKNOWN" for a file that was not recognised.
std::string_view versionName(SceneVersion version);

// The version a Layout/Type names, compared after ASCII lower-casing and
// without trimming; None for any other text.
SceneVersion versionFromTypeText(std::string_view typeText);

// What each layout holds.
constexpr bool hasAccessorNameTable(SceneVersion v) { return v != SceneVersion::FIFA06; }
constexpr bool hasNameTables(SceneVersion v) { return v == SceneVersion::FIFA06; }
constexpr bool hasPoolName(SceneVersion v) { return v >= SceneVersion::FIFA2005; }
constexpr bool hasMorphAccessors(SceneVersion v) { return v >= SceneVersion::FIFA2005; }
constexpr bool hasLightConfig(SceneVersion v) { return v == SceneVersion::FIFA2003; }
constexpr bool hasUnknownEntries(SceneVersion v) { return v == SceneVersion::CL0405; }
