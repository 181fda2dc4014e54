// Arbitrary bytes as a scene file: the decompiler either writes a document
// that loads as XML or reports the file as malformed. A document it writes
// of a recognised file compiles, and the round trip from there settles
// (Kelppack refuses the "UNKNOWN" document of any other file).

#include "common/conversion_failure.h"
#include "decompiler/decompile_scene.h"
#include "fuzz_checks.h"
#include "scene/scene_bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A base address makes FIFA06 files print their address comments too.
    static const GameModule module{.ModuleName = "fuzz.exe", .BaseAddress = 0x00400000};
    std::string document;
    try {
        document = decompileToText(std::span(data, size), module);
    } catch (const ConversionFailure&) {
        return 0;  // a malformed file: reported, nothing written
    }
    requireLoadableXml(document);
    if (detectVersion(SceneBytes{std::span(data, size)}) == SceneVersion::None) return 0;
    requireRoundTripSettles(document, module);
    return 0;
}
