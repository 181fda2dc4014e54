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

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

// One document and the model read from it. The model's texts are views
// into `text`, the document's own bytes as loaded (parsed in place), except
// its accessor texts, which are views of one copy per distinct text in
// `accessorTexts`; all are valid as long as this object lives, which cannot
// be copied or moved. (Equal accessor texts are then one view, which the
// writer recognises without reading the text again.) The
// element tree `xml` (its nodes in `treeMemory`) is only needed while the
// model is read: once it is, the tree is released, unless the document had to be converted from another
// encoding than UTF-8, in which case the texts lie in the tree's own copy
// and it is kept.
struct SceneDocument {
    std::optional<TreeArena> treeMemory;  // declared first: it outlives the tree
    MappedBlock text;
    pugi::xml_document xml;
    TextNumbering accessorTexts;
    SceneModel model;
    SceneVersion version = SceneVersion::None;  // None: the document names no known layout
};

// Loads the file at `input` into `scene` (fresh) and reads it. Raises
// ConversionFailure when the file cannot be read, or when it is not a
// loadable XML document: then the failure's location is ":<line>:<column>"
// of the error and its reason pugixml's description.
void readSceneDocument(const std::filesystem::path& input, SceneDocument& scene);

// The same for a document held in memory; `xmlText` is copied.
void readSceneDocument(std::string_view xmlText, SceneDocument& scene);

// Reads a loaded document into `model` (fresh) and returns its version. Of a
// document without a version only NumRenderSlots is read. The accessor texts
// are entered in `accessorTexts`, and the model views its copies.
SceneVersion readSceneModel(const pugi::xml_document& xml, SceneModel& model, TextNumbering& accessorTexts);
