#pragma once

// What the reader of a document finds to warn about, or to refuse the
// document for. While reading, a finding is placed by its offset in the
// parsed text; once the reading is done, the offsets are turned into lines
// and columns of the original text in one walk.

#include "common/warnings.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A finding that holds only if the original text has a line break typed as
// such (not as a character reference) at a place: the first character from
// `checkOffset` on, or the last one before the next "<" from there on,
// blanks and tabs aside.
enum class LineBreakCheck : std::uint8_t { None, At, BeforeMarkup };

// Where a finding is reported: at its offset, or at the first character
// from there on that is not a blank, a tab, a CR or an LF. A text is placed
// so, from its start: the parse made each of its CR LF line ends one LF and
// each character reference one character, so only the original text tells
// where its first character stands.
enum class FindingPlace : std::uint8_t { AtOffset, AtFirstCharacter };

struct DocumentFinding {
    std::size_t offset = 0;  // where it is reported
    std::string message;
    LineBreakCheck check = LineBreakCheck::None;
    std::size_t checkOffset = 0;
    FindingPlace place = FindingPlace::AtOffset;
};

// The findings of one document. Only the first kMostListed warnings are
// kept; of the others (a document of thousands of slips, or one made to
// hold millions) only the number, so that building and keeping their
// messages never costs more than a few megabytes.
struct DocumentFindings {
    static constexpr std::size_t kMostListed = 10000;

    std::vector<DocumentFinding> warnings;
    std::size_t unlisted = 0;                // warnings past the first kMostListed
    std::optional<DocumentFinding> refusal;  // the document cannot be compiled

    bool full() const { return warnings.size() >= kMostListed; }
    bool empty() const { return warnings.empty() && !refusal; }
};

// Appends the warnings of `findings` to `warnings`, in the order of their
// places, each with its ":<line>:<column>" in `original` (the document's
// text before parsing, in `encoding`); without the original text (a pipe
// read once) the locations stay empty, and the line-break findings, which
// cannot be told then, are left out. Each warning past the listed ones
// adds a warning without place that says only "(not listed)", so that the
// number of warnings stays true. Then raises the refusal, if there is one,
// as a ConversionFailure at its place.
void reportFindings(const DocumentFindings& findings, std::optional<std::string_view> original,
                    pugi::xml_encoding encoding, Warnings& warnings);
