#pragma once

// Reading an XML scene document into a scene model.
//
// The document is loaded whole with pugixml (default parse options,
// automatic encoding detection). The reader is lenient: a missing element or
// attribute takes its default, a malformed number its fallback, unknown
// elements and attributes are ignored, and of a singular element only the
// first counts. Only a document that cannot be loaded fails.

#include "document_memory.h"
#include "scene_model.h"
#include "scene_version.h"
#include "text_numbering.h"
#include "text_pool.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

// The memory of a loaded scene. It is a base of the scene, so that it is
// made before anything in it and goes after all of it.
struct LoadedSceneMemory {
    explicit LoadedSceneMemory(std::size_t capacity) : memory(capacity) {}
    DocumentMemory memory;
};

// The model read from one document, with its storage: the model's lists,
// the copies of its texts (`texts`) and the one copy of each distinct
// accessor text (`accessorTexts`, whose numbers the model's AccessorTexts
// carry) all lie in `memory`. The document itself, its text and its element
// tree, is released once the model is read.
struct LoadedScene : LoadedSceneMemory {
    explicit LoadedScene(std::size_t memoryCapacity);

    TextPool texts;
    TextNumbering accessorTexts;
    SceneModel model;
    SceneVersion version = SceneVersion::None;  // None: the document names no known layout
};

// Loads the file at `input` and reads it into a new scene. Raises
// ConversionFailure when the file cannot be read, or when it is not a
// loadable XML document: then the failure's location is ":<line>:<column>"
// of the error and its reason pugixml's description. Of a document without
// a version only NumRenderSlots is read.
std::unique_ptr<LoadedScene> readSceneDocument(const std::filesystem::path& input);

// The same for a document held in memory; `xmlText` is copied.
std::unique_ptr<LoadedScene> readSceneDocument(std::string_view xmlText);
