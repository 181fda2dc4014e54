/*
 * Converts between versions and their names, with versionName as the one list of spellings for
 * both directions.
 */
#include "scene/scene_version.h"

#include "common/ascii.h"

std::string_view versionName(SceneVersion version)
{
    switch (version) {
    case SceneVersion::FIFA2003: return "FIFA2003";
    case SceneVersion::FIFA2004: return "FIFA2004";
    case SceneVersion::FIFA2005: return "FIFA2005";
    case SceneVersion::CL0405: return "CL0405";
    case SceneVersion::FIFA06: return "FIFA06";
    case SceneVersion::None: break;
    }
    return "UNKNOWN";
}

SceneVersion versionFromTypeText(std::string_view typeText)
{
    const std::string lowered = toLower(typeText);
    // None is not among these versions, so the text "UNKNOWN" matches nothing and gives None like
    // other unmatched text.
    for (SceneVersion version : kAllSceneVersions) {
        if (lowered == toLower(versionName(version))) return version;
    }
    return SceneVersion::None;
}
