#include "decompiler/decompile_scene.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/whole_file.h"
#include "decompiler/print_scene_document.h"
#include "decompiler/text_sink.h"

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

std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module, Warnings& warnings)
{
    TextSink sink(documentSizeLimit(sceneFile.size()));
    printSceneDocument(sceneFile, module, sink, warnings);
    sink.finish();
    return sink.takeText();
}

std::string decompileToText(std::span<const std::uint8_t> sceneFile, const GameModule& module)
{
    Warnings ignored;
    return decompileToText(sceneFile, module, ignored);
}

void decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                    const GameModule& module, const ConversionOptions& options, Warnings& warnings)
{
    const std::vector<std::uint8_t> sceneFile = readSceneFile(input);
    const std::uint64_t limit = documentSizeLimit(sceneFile.size());
    if (!options.writeOutput) {
        TextSink nowhere(limit, TextSink::DropText::Yes);
        printSceneDocument(sceneFile, module, nowhere, warnings);
        nowhere.finish();
        return;
    }
    AtomicOutputFile file(output);
    TextSink sink(limit, file);
    printSceneDocument(sceneFile, module, sink, warnings);
    sink.finish();
    if (shouldWriteOutput(options, warnings)) file.commit();
}
