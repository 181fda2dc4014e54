#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The reasons for refusing an input as no scene file.
inline constexpr std::string_view kNotASceneFile = "not a scene file";
inline constexpr std::string_view kXmlDocumentNotASceneFile = "this is an XML document; Kelppack compiles documents";

// Refuses an input that is no scene file at all, before anything of its
// document is printed: raises ConversionFailure with kNotASceneFile when
// `file` does not begin with the scene file's magic, and with
// kXmlDocumentNotASceneFile when it begins as an XML document does instead
// (after an optional byte-order mark and white space, a '<'). A file
// shorter than the magic is not a scene file. A file with the magic
// passes, whatever its layout signature.
void requireSceneFile(std::span<const std::uint8_t> file);
