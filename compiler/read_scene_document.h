#pragma once

// Reading an XML scene document into a scene model.
//
// The document is loaded whole with pugixml (kSceneParseOptions, automatic
// encoding detection). The reader is lenient: a missing element or
// attribute takes its default, a malformed number its fallback, unknown
// elements and attributes are ignored, and of a singular element only the
// first counts; each of these is told as a warning. Only a document that
// cannot be loaded, or that names no scene layout, fails.

#include "common/warnings.h"
#include "compiler/document_arena.h"
#include "compiler/scene_model.h"
#include "scene/scene_version.h"

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

// The model read from one document, with its storage, all in its arena
// (document_arena.h): the document's text, parsed in place, which the
// model's texts view (or, for a document that was not UTF-8, their copies
// in `texts`); the model's lists; and one copy of each distinct accessor
// text (`accessorTexts`, which the model's accessor texts view, and whose
// numbers they carry). The arena is a base of the scene, so that it is made
// before the model and goes after it. The document's element tree is gone
// once the model is read.
struct LoadedScene : DocumentArena {
    explicit LoadedScene(std::size_t memoryCapacity);

    SceneModel model;
    SceneVersion version = SceneVersion::None;  // None: the document names no known layout
};

// The XML library's default parse options, with an element's first text
// kept in the element rather than in a node of its own: the tree takes a
// fifth less memory, and every text the reader takes is the same.
inline constexpr unsigned kSceneParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// Loads the file at `input` and reads it into a new scene, and appends to
// `warnings` every place where the reading departs from the text (a name
// that means nothing there or that this layout ignores, a number that does
// not read in full, ...), each at its ":<line>:<column>". Raises
// ConversionFailure when the file cannot be read, when it is a binary scene
// file (it begins with the scene file's magic: "this is a binary scene
// file; Kelpdump decompiles it"), when it is not a loadable XML document
// (then the failure's location is ":<line>:<column>" of the error and its
// reason pugixml's description), and when it names no scene layout ("no
// scene layout: ...": the root is not SceneFile, it has no Layout, or
// Layout's Type is not one of the five layouts). The path "-" reads
// standard input, once, the same way.
std::unique_ptr<LoadedScene> readSceneDocument(const std::filesystem::path& input, Warnings& warnings);

// The same for a document held in memory; `xmlText` is copied. The parse
// options can be chosen, to compare a model read with other options.
std::unique_ptr<LoadedScene> readSceneDocument(std::string_view xmlText, Warnings& warnings,
                                               unsigned parseOptions = kSceneParseOptions);
