#pragma once

// Reading an XML scene document into a scene model.
//
// The document is loaded whole with pugixml (default parse options,
// automatic encoding detection). The reader is lenient: a missing element or
// attribute takes its default, a malformed number its fallback, unknown
// elements and attributes are ignored, and of a singular element only the
// first counts; each of these is told as a warning. Only a document that
// cannot be loaded, or that names no scene layout, fails.

#include "list_memory.h"
#include "scene_model.h"
#include "scene_version.h"
#include "text_numbering.h"
#include "text_pool.h"
#include "warnings.h"

#include <filesystem>
#include <optional>
#include <string_view>

// The model read from one document, and the copies its texts view: every
// text of the model lies in `texts`, except its accessor texts, which are
// views of the one copy per distinct text in `accessorTexts` (so equal
// accessor texts are one view, which the writer recognises without reading
// the text again). The document itself, its text and its element tree, is
// released once the model is read; the model's lists lie in `listMemory`.
// The views are valid as long as this
// object lives, which cannot be copied.
struct SceneDocument {
    std::optional<ListMemory> listMemory;  // declared first: it outlives the model's lists
    TextPool texts;
    TextNumbering accessorTexts;
    SceneModel model;
    SceneVersion version = SceneVersion::None;  // None: the document names no known layout
};

// Loads the file at `input` and reads it into `scene` (fresh), and appends
// to `warnings` every place where the reading departs from the text (a
// name that means nothing there or that this layout ignores, a number that
// does not read in full, ...), each at its ":<line>:<column>". Raises
// ConversionFailure when the file cannot be read, when it is not a loadable
// XML document (then the failure's location is ":<line>:<column>" of the
// error and its reason pugixml's description), and when it names no scene
// layout ("no scene layout: ...": the root is not SceneFile, it has no
// Layout, or Layout's Type is not one of the five layouts).
void readSceneDocument(const std::filesystem::path& input, SceneDocument& scene, Warnings& warnings);

// The same for a document held in memory; `xmlText` is copied.
void readSceneDocument(std::string_view xmlText, SceneDocument& scene, Warnings& warnings);
