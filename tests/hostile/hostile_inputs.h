#pragma once

// Inputs built to make a converter run long, eat memory or fill the disk.
// Shared by the hostile input tests and by the program that writes them out
// for measuring (write_hostile_inputs.cpp).

#include "scene/records.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <string>
#include <vector>

// A file of `version` that is only its header, with the count
// `countField` at `count` and the offset after it pointing just past the
// header.
std::vector<std::uint8_t> hugeCountFile(SceneVersion version, HeaderField countField, std::uint32_t count);

// A file of about `size` bytes whose every word after the header is the
// same value v, which is also the scene entry count and offset: every count
// in it is v and every offset points back into the same words, so entries,
// blocks, textures and format arguments overlap each other and their
// counts multiply.
std::vector<std::uint8_t> selfReferringFile(SceneVersion version, std::uint32_t size);

// `records` scene entries all naming one string of `length` copies of
// `fill`.
std::vector<std::uint8_t> sharedLongStringFile(SceneVersion version, std::uint32_t records, std::uint32_t length,
                                               char fill);

// A document nested `depth` elements deep inside a scene entry.
std::string deeplyNestedDocument(std::size_t depth);

// A FIFA2004 document with `count` empty scene calls.
std::string manyTinyElementsDocument(std::size_t count);

// A document whose DOCTYPE defines entities that would expand to
// gigabytes, and one that names an external file, used as accessor texts.
std::string entityExpansionDocument();
std::string externalEntityDocument(const std::string& path);
