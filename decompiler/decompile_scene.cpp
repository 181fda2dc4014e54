#include "decompiler/decompile_scene.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/memory_region.h"
#include "common/platform_text.h"
#include "common/standard_streams.h"
#include "common/whole_file.h"
#include "decompiler/print_scene_document.h"
#include "decompiler/scene_file_refusal.h"
#include "decompiler/scene_listing.h"
#include "decompiler/text_sink.h"

#include <memory>
#include <span>

namespace {

// The whole input in memory; the records are then read by offset. The
// block is not cleared first: the file's bytes fill it, on huge pages where
// the system has them.
struct SceneFileBytes {
    std::unique_ptr<std::uint8_t[]> block;
    std::size_t size = 0;

    std::span<const std::uint8_t> bytes() const { return {block.get(), size}; }
};

SceneFileBytes readSceneFile(const std::filesystem::path& path)
{
    SceneFileBytes file;
    file.size = readWholeFile(path, [&](std::size_t size) {
        file.block = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        adviseHugePages(file.block.get(), size);
        return reinterpret_cast<char*>(file.block.get());
    });
    return file;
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

SceneVersion decompileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                            const GameModule& module, const ConversionOptions& options, Warnings& warnings)
{
    const SceneFileBytes inputBytes = readSceneFile(input);
    const std::span<const std::uint8_t> sceneFile = inputBytes.bytes();
    requireSceneFile(sceneFile);  // before the output is touched: a refused input opens nothing
    AtomicOutputFile file(output, options);
    TextSink sink(documentSizeLimit(sceneFile.size()), file);
    const SceneVersion version = printSceneDocument(sceneFile, module, sink, warnings);
    sink.finish();
    enforceStrict(options, warnings);
    file.commit();
    return version;
}

SceneVersion listScene(const std::filesystem::path& input, const GameModule& module, Warnings& warnings)
{
    const SceneFileBytes inputBytes = readSceneFile(input);
    const std::span<const std::uint8_t> sceneFile = inputBytes.bytes();
    requireSceneFile(sceneFile);
    // The document is printed into nothing: what it would hold is counted,
    // and its warnings and failures are those of a conversion.
    AtomicOutputFile nowhere("-", ConversionOptions{.writeOutput = false});
    TextSink sink(documentSizeLimit(sceneFile.size()), nowhere);
    SceneTally tally;
    const SceneVersion version = printSceneDocument(sceneFile, module, sink, warnings, &tally);
    sink.finish();
    const std::string name = isStandardStream(input) ? kStandardInputName : utf8Text(input);
    const std::string listing = sceneListing(name, sceneFile, version, tally);
    AtomicOutputFile standardOutput("-", ConversionOptions{});
    standardOutput.write(listing.data(), listing.size());
    standardOutput.commit();
    return version;
}
