#pragma once

// The compile step of Kelppack: an XML scene document becomes the binary
// scene file of the layout its Layout/Type names.

#include "common/run_conversions.h"
#include "common/warnings.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// The bytes of the binary scene file for the document in `xmlText`, with
// the reader's warnings appended to `warnings`. Raises ConversionFailure
// when the document cannot be loaded (its location is ":<line>:<column>"),
// names no scene layout, or the file would pass 4 GiB - 1 bytes.
std::vector<std::uint8_t> compileDocument(std::string_view xmlText, Warnings& warnings);

// The same, the warnings left unsaid.
std::vector<std::uint8_t> compileDocument(std::string_view xmlText);

// Compiles the document at `input` into the binary scene file `output`,
// adding the reader's findings to `warnings`. The output appears complete
// or not at all: on any failure (ConversionFailure with the reason) an
// existing output is left as it was. An existing file that differs from
// the new one is kept under keepDifferingOutput (ExistingOutputKept). Under
// -check the whole file is still laid out (so that a file past the size
// limit fails) and compared with an existing one, but nothing is written;
// under -strict a document with a warning fails.
void compileScene(const std::filesystem::path& input, const std::filesystem::path& output,
                  const ConversionOptions& options, Warnings& warnings);
