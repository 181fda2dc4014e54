/*
 * Turns an XML scene document into the bytes of a scene file by reading it into a model and
 * writing that model out, either for the caller in memory or to a path.
 */
#include "compiler/compile_scene.h"

#include "compiler/read_scene_document.h"
#include "compiler/write_scene.h"

std::vector<std::uint8_t> compileDocument(std::string_view xmlText, Warnings& warnings)
{
    const std::unique_ptr<LoadedScene> scene = readSceneDocument(xmlText, warnings);
    const BinaryBuffer file = writeScene(scene->model, scene->version);
    return {file.bytes().begin(), file.bytes().end()};
}

std::vector<std::uint8_t> compileDocument(std::string_view xmlText)
{
    Warnings unsaid;
    return compileDocument(xmlText, unsaid);
}

void compileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                  const ConversionOptions& options, Warnings& warnings)
{
    const BinaryBuffer file = [&] {
        // The document and its model are released before the file is saved.
        const std::unique_ptr<LoadedScene> scene = readSceneDocument(input, warnings);
        return writeScene(scene->model, scene->version);
    }();
    // Comes after the layout and before the save: a file past the size limit fails first, and a
    // strict failure leaves an existing output untouched.
    enforceStrict(options, warnings);
    file.saveToFile(output, options);
}
