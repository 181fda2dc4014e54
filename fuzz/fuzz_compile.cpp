// Arbitrary text as a scene document: the compiler either writes a scene
// file or reports the document as unloadable. A file it wrote decompiles
// to a document that loads as XML, and the round trip from there settles.
// The reader's parse options give the same model, or the same failure, as
// the XML library's defaults.

#include "compile_scene.h"
#include "conversion_failure.h"
#include "decompile_scene.h"
#include "fuzz_checks.h"
#include "model_description.h"
#include "read_scene_document.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The model read with `options`, described, and the reader's warnings; or
// the failure and its place.
std::string readWith(std::string_view xml, unsigned options)
{
    try {
        Warnings warnings;
        const std::unique_ptr<LoadedScene> scene = readSceneDocument(xml, warnings, options);
        std::string description = "version " + std::to_string(static_cast<int>(scene->version)) + describeModel(scene->model);
        for (const Warning& warning : warnings) description += "\nwarning" + warning.location + " " + warning.message;
        return description;
    } catch (const ConversionFailure& failure) {
        return "not loaded" + failure.location + " " + failure.what();
    }
}

void requireBothParseOptionsAgree(std::string_view xml)
{
    if (readWith(xml, pugi::parse_default) != readWith(xml, kSceneParseOptions)) {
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
