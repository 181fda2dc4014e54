#include "fuzz_checks.h"

#include "common/conversion_failure.h"
#include "compiler/compile_scene.h"
#include "decompiler/decompile_scene.h"
#include "decompiler/scene_file_refusal.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRoundsToSettle = 4;

[[noreturn]] void fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "%s:\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace

void requireRefusedOnlyWithoutMagic(bool hasMagic, std::string_view reason)
{
    const bool refused = reason == kNotASceneFile || reason == kXmlDocumentNotASceneFile;
    if (refused == !hasMagic) return;
    fail(hasMagic ? "a file with the magic is refused as no scene file" : "a file without the magic is not refused",
         reason);
}

void requireLoadableXml(std::string_view document)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(document.data(), document.size());
    if (result) return;
    fail(("decompiled document does not load: " + std::string(result.description()) + " at offset " +
          std::to_string(result.offset)).c_str(),
         document);
}

void requireRoundTripSettles(std::string_view document, const GameModule& module)
{
    std::string current(document);
    for (int round = 0; round < kRoundsToSettle; ++round) {
        std::string next;
        try {
            next = decompileToText(compileDocument(current), module);
        } catch (const ConversionFailure& failure) {
            fail(("document of the round trip fails: " + failure.location + " " + failure.what()).c_str(), current);
        }
        if (next == current) return;
        current = std::move(next);
    }
    fail("the round trip does not settle; last document", current);
}
