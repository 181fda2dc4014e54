/*
 * Recognises a file's version by its magic and signature, and reads the header words that follow
 * them.
 */
#include "scene/scene_bytes.h"

#include "scene/layout_signature.h"

SceneVersion detectVersion(const SceneBytes& file)
{
    if (file.size() < 4 || file.wordAt(0) != kSceneMagic) return SceneVersion::None;
    for (SceneVersion version : kAllSceneVersions) {
        const std::span<const std::uint32_t> signature = layoutSignature(version);
        // A shorter signature may still fit, so the search goes on; checking first also keeps
        // wordsReadPastEnd unchanged by these attempts.
        if (file.size() < 4 + 4 * signature.size()) continue;
        bool matches = true;
        for (std::size_t i = 0; i < signature.size() && matches; ++i) {
            matches = file.wordAt(4 + 4 * i) == signature[i];
        }
        if (matches) return version;
    }
    return SceneVersion::None;
}

RecordWords<HeaderField> readHeader(const SceneBytes& file, SceneVersion version)
{
    return file.recordAt(4 + 4 * layoutSignature(version).size(), headerLayout(version));
}
