#pragma once

// What the reader of a document finds to warn about, or to refuse the
// document for. While reading, a finding is placed by its offset in the
// parsed text; once the reading is done, the offsets are turned into lines
// and columns of the original text, from what was kept of it.

#include "common/warnings.h"
#include "compiler/text_landmarks.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A finding and where it is reported: an offset into the parsed text that
// the parse left where it was (where a name, a value or a text starts, or
// a text's first character, told when the finding was made).
struct DocumentFinding {
    std::size_t offset = 0;
    std::string message;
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
// places, each with its ":<line>:<column>" in the original text, told from
// its `landmarks`. Each warning past the listed ones adds a warning without
// place that says only "(not listed)", so that the number of warnings stays
// true. Then raises the refusal, if there is one, as a ConversionFailure at
// its place.
void reportFindings(const DocumentFindings& findings, const TextLandmarks& landmarks, Warnings& warnings);
