// Arbitrary text as a scene document: the compiler either writes a scene
// file or reports the document as unloadable. A file it wrote decompiles
// to a document that loads as XML, and the round trip from there settles.

#include "compile_scene.h"
#include "conversion_failure.h"
#include "decompile_scene.h"
#include "fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> sceneFile;
    try {
        sceneFile = compileDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ConversionFailure&) {
        return 0;  // not a loadable document
    }
    std::string document;
    try {
        document = decompileToText(sceneFile, GameModule{});
    } catch (const ConversionFailure& failure) {
        // A compiled file is never malformed.
        std::fprintf(stderr, "a compiled file does not decompile: %s\n", failure.what());
        std::abort();
    }
    requireLoadableXml(document);
    requireRoundTripSettles(document, GameModule{});
    return 0;
}
