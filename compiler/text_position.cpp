#include "compiler/text_position.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

bool contains(std::span<const std::uint32_t> offsets, std::size_t offset)
{
    return std::binary_search(offsets.begin(), offsets.end(), offset);
}

// Whether the line break at `offset` of the original text is a CR LF: its
// LF takes no column and a line starts after it. (A byte that takes no
// column before a line start can only be such an LF.)
bool isCrLf(const TextLandmarks& landmarks, std::size_t offset)
{
    return contains(landmarks.uncounted, offset + 1) && contains(landmarks.lineStarts, offset + 2);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Walks the parsed text `parsed`, which starts at `offset`, beside the
// original: `visit(c, reference)` is called for each character of the
// original text in turn, with the first byte the parse made of it, and
// says whether to go on. Returns the original offset of the character
// where the walk stopped, or of the end of the text.
template <typename Visit>
std::size_t walkBeside(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed, Visit visit)
{
    auto reference = std::lower_bound(landmarks.references.begin(), landmarks.references.end(), offset,
                                      [](const TextLandmarks::Reference& r, std::size_t at) { return r.offset < at; });
    std::size_t original = offset;
    for (std::size_t k = 0; k < parsed.size();) {
        while (reference != landmarks.references.end() && reference->offset < original) ++reference;
        const bool isReference = reference != landmarks.references.end() && reference->offset == original;
        if (!visit(parsed[k], isReference)) break;
        if (isReference) {
            k += reference->decodedLength;
            original += reference->length;
        } else {
            original += parsed[k] == '\n' && isCrLf(landmarks, original) ? 2 : 1;
            ++k;
        }
    }
    return original;
}

}  // namespace

TextPosition positionAt(const TextLandmarks& landmarks, std::size_t offset)
{
    const auto& starts = landmarks.lineStarts;
    const auto& uncounted = landmarks.uncounted;
    // The LF of a CR LF stands at the start of the line it begins.
    if (contains(uncounted, offset) && contains(starts, offset + 1)) ++offset;
    const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::size_t lineStart = next == starts.begin() ? 0 : *(next - 1);
    const auto uncountedBefore = std::lower_bound(uncounted.begin(), uncounted.end(), lineStart);
    const auto uncountedAt = std::lower_bound(uncountedBefore, uncounted.end(), offset);
    const auto& dropped = landmarks.dropped;
    const auto droppedBefore = std::lower_bound(dropped.begin(), dropped.end(), lineStart);
    const auto droppedUpTo = std::upper_bound(droppedBefore, dropped.end(), offset);
    return {.line = static_cast<std::size_t>(next - starts.begin()) + 1,
            .column = offset - lineStart + 1 - static_cast<std::size_t>(uncountedAt - uncountedBefore) +
                      static_cast<std::size_t>(droppedUpTo - droppedBefore)};
}

std::size_t firstCharacterOffset(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed)
{
    return walkBeside(landmarks, offset, parsed,
                      [](char c, bool reference) { return !reference && (isBlank(c) || c == '\n' || c == '\r'); });
}

bool beginsWithTypedLineBreak(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed)
{
    bool lineBreak = false;
    walkBeside(landmarks, offset, parsed, [&](char c, bool reference) {
        if (!reference && isBlank(c)) return true;
        lineBreak = !reference && c == '\n';
        return false;
    });
    return lineBreak;
}

bool endsWithTypedLineBreak(const TextLandmarks& landmarks, std::size_t offset, std::string_view parsed)
{
    bool lineBreak = false;
    walkBeside(landmarks, offset, parsed, [&](char c, bool reference) {
        if (reference || !isBlank(c)) lineBreak = !reference && c == '\n';
        return true;
    });
    return lineBreak;
}

std::string locationText(TextPosition position)
{
    std::string text = ":";
    text += std::to_string(position.line);
    text += ':';
    text += std::to_string(position.column);
    return text;
}
