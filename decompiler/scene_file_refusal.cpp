#include "decompiler/scene_file_refusal.h"

#include "common/conversion_failure.h"
#include "scene/scene_magic.h"

#include <cstddef>
#include <string>

namespace {

// How the characters of a text are stored: one byte each, or as UTF-16 in
// either byte order (told by its byte-order mark).
enum class CodeUnits { Bytes, Utf16LittleEndian, Utf16BigEndian };

bool isXmlWhiteSpace(std::uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when the first character after the byte-order mark (UTF-8 EF BB BF,
// UTF-16 FF FE or FE FF) and any white space is '<'.
bool beginsAsXmlDocument(std::span<const std::uint8_t> file)
{
    CodeUnits units = CodeUnits::Bytes;
    std::size_t at = 0;
    if (file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF) {
        at = 3;
    } else if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xFE) {
        units = CodeUnits::Utf16LittleEndian;
        at = 2;
    } else if (file.size() >= 2 && file[0] == 0xFE && file[1] == 0xFF) {
        units = CodeUnits::Utf16BigEndian;
        at = 2;
    }
    const std::size_t unitSize = units == CodeUnits::Bytes ? 1 : 2;
    for (; file.size() - at >= unitSize; at += unitSize) {
        const std::uint32_t c = units == CodeUnits::Bytes             ? file[at]
                                : units == CodeUnits::Utf16LittleEndian ? file[at] | file[at + 1] << 8
                                                                        : file[at] << 8 | file[at + 1];
        if (c == '<') return true;
        if (!isXmlWhiteSpace(c)) return false;
    }
    return false;
}

}  // namespace

void requireSceneFile(std::span<const std::uint8_t> file)
{
    if (beginsWithSceneMagic(file)) return;
    // A file too short for the magic is too short for a document worth the
    // name, too.
    if (file.size() >= 4 && beginsAsXmlDocument(file)) {
        throw ConversionFailure(std::string(kXmlDocumentNotASceneFile));
    }
    throw ConversionFailure(std::string(kNotASceneFile));
}
