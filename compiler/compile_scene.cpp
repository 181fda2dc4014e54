#include "compile_scene.h"

#include "read_scene_document.h"
#include "write_scene.h"

std::vector<std::uint8_t> compileDocument(std::string_view xmlText)
{
    SceneDocument scene;
    readSceneDocument(xmlText, scene);
    const BinaryBuffer file = writeScene(scene.model, scene.version);
    return {file.bytes().begin(), file.bytes().end()};
}

void compileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                  const ConversionOptions& options, Warnings& warnings)
{
    const BinaryBuffer file = [&] {
        // The document and its model are released before the file is saved.
        SceneDocument scene;
        // The one call of the reader; the reader's warnings go into `warnings`.
        readSceneDocument(input, scene);
        return writeScene(scene.model, scene.version);
    }();
    if (shouldWriteOutput(options, warnings)) file.saveToFile(output);
}
