#pragma once

// Random scene models for the property tests, the fuzz seed corpora and the
// benchmarks. From a seed and a layout, generateScene builds a model with
// every record kind the layout holds: entries with and without bounds,
// texture blocks with textures, format arguments and assignments, model
// blocks with layer options, variables and (FIFA2003) light configurations,
// scene calls of both kinds, debug entries with plain and list types,
// (CL0405) unknown entries, and in FIFA06 accessor numbers. Names are often
// empty, repeated or long, and hold the bytes that need escaping in a
// document (& < > " ' TAB LF CR) and bytes of 128 and above.
//
// The same seed and layout always give the same model.

#include "compiler/scene_model.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <deque>
#include <string>

struct SceneGeneratorOptions {
    // Leave out what the format cannot carry through a decompile and a
    // compile: null accessors in layouts with an accessor name table (they
    // come back as the name "NULL"), empty accessor names (they come back
    // null), scene calls of entries without a name (they come back as
    // accessor calls), and list items outside the signed 32-bit range.
    bool avoidFormatLosses = true;
    // Names of UTF-8 text only (the bytes 0x80 and 0xFF left out), so that
    // the document is one every XML reader takes.
    bool namesInUtf8 = false;
    // Scales the number of records: about `size` entries, each with up to
    // a few blocks, and about `size` calls and debug entries.
    int size = 4;
};

// A model and the storage of its texts. The model's texts view `texts`, so
// a GeneratedScene can be moved (a deque keeps its elements in place) but
// not copied.
struct GeneratedScene {
    std::deque<std::string> texts;
    SceneModel model;
    SceneVersion version = SceneVersion::None;

    GeneratedScene() = default;
    GeneratedScene(GeneratedScene&&) = default;
    GeneratedScene& operator=(GeneratedScene&&) = default;
    GeneratedScene(const GeneratedScene&) = delete;
    GeneratedScene& operator=(const GeneratedScene&) = delete;
};

GeneratedScene generateScene(std::uint64_t seed, SceneVersion version, const SceneGeneratorOptions& options = {});
