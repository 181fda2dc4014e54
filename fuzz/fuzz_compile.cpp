// Arbitrary text as a scene document: the compiler either writes a scene
// file or reports the document as unloadable. A file it wrote decompiles
// to a document that loads as XML, and the round trip from there settles.
// The reader's parse options give the same model, or the same failure, as
// the XML library's defaults.

#include "common/conversion_failure.h"
#include "compiler/compile_scene.h"
#include "compiler/read_scene_document.h"
#include "decompiler/decompile_scene.h"
#include "fuzz_checks.h"
#include "model_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void requireBothParseOptionsAgree(std::string_view xml)
{
    if (describeReading(xml, pugi::parse_default) != describeReading(xml, kSceneParseOptions)) {
        std::fprintf(stderr, "the parse options give different models\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    requireBothParseOptionsAgree(std::string_view(reinterpret_cast<const char*>(data), size));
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
