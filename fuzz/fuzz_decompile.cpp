// Arbitrary bytes as a scene file: the decompiler either writes a document
// that loads as XML or reports the file as malformed. A document it writes
// compiles, and the round trip from there settles.

#include "conversion_failure.h"
#include "decompile_scene.h"
#include "fuzz_checks.h"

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
    requireRoundTripSettles(document, module);
    return 0;
}
