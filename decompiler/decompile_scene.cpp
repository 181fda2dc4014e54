#include "decompile_scene.h"

#include "atomic_output.h"
#include "conversion_failure.h"
#include "platform_text.h"
#include "scene_document.h"
#include "text_sink.h"
#include "whole_file.h"

#include <iostream>
#include <vector>

namespace {

// The whole input in memory; the records are then read by offset.
std::vector<std::uint8_t> readSceneFile(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    bytes.resize(readWholeFile(path, [&](std::size_t size) {
        bytes.resize(size);
        return reinterpret_cast<char*>(bytes.data());
    }));
    return bytes;
}

}  // namespace

std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module)
{
    TextSink sink(documentSizeLimit(sceneFile.size()));
    printSceneDocument(sceneFile, module, sink);
    sink.finish();
    return sink.takeText();
}

void decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                    const GameModule& module)
{
    const std::vector<std::uint8_t> sceneFile = readSceneFile(input);
    AtomicOutputFile file(output);
    TextSink sink(documentSizeLimit(sceneFile.size()), file);
    const SceneVersion version = printSceneDocument(sceneFile, module, sink);
    sink.finish();
    file.commit();
    if (version == SceneVersion::None) {
        std::cerr << "Kelpdump: " << utf8Text(input) << ": warning: not a recognised scene file; wrote an UNKNOWN document\n";
    }
}
