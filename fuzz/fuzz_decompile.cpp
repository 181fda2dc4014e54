// Arbitrary bytes as a scene file: the decompiler either writes a document
// that loads as XML, reports the file as malformed, or refuses bytes that
// do not begin with the scene file's magic (and only those). A document it
// writes of a recognised file compiles, and the round trip from there
// settles (Kelppack refuses the "UNKNOWN" document of any other file).

#include "common/conversion_failure.h"
#include "decompiler/decompile_scene.h"
#include "fuzz_checks.h"
#include "scene/scene_bytes.h"
#include "scene/scene_magic.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A base address makes FIFA06 files print their address comments too.
    static const GameModule module{.ModuleName = "fuzz.exe", .BaseAddress = 0x00400000};
    const std::span<const std::uint8_t> bytes(data, size);
    std::string document;
    try {
        document = decompileToText(bytes, module);
    } catch (const ConversionFailure& failure) {
        // A malformed file or no scene file: reported, nothing written.
        requireRefusedOnlyWithoutMagic(beginsWithSceneMagic(bytes), failure.what());
        return 0;
    }
    requireRefusedOnlyWithoutMagic(beginsWithSceneMagic(bytes), "");
    requireLoadableXml(document);
    if (detectVersion(SceneBytes{bytes}) == SceneVersion::None) return 0;
    requireRoundTripSettles(document, module);
    return 0;
}
