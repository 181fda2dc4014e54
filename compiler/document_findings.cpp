/*
 * Turns the offsets gathered while reading into lines and columns, hands the warnings over in text
 * order, and raises the refusal last, so the caller's list is already filled when the exception
 * leaves.
 */
#include "compiler/document_findings.h"

#include "common/conversion_failure.h"
#include "compiler/text_position.h"

#include <algorithm>

void reportFindings(const DocumentFindings& findings, const TextLandmarks& landmarks, Warnings& warnings)
{
    std::vector<const DocumentFinding*> ordered;
    ordered.reserve(findings.warnings.size());
    for (const DocumentFinding& finding : findings.warnings) ordered.push_back(&finding);
    // Stable, so findings at one offset keep the order they were noted in: offsets 40, 12, 40 come
    // out as 12, first 40, second 40.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DocumentFinding* a, const DocumentFinding* b) { return a->offset < b->offset; });
    for (const DocumentFinding* finding : ordered) {
        warnings.push_back({locationText(positionAt(landmarks, finding->offset)), finding->message});
    }
    warnings.resize(warnings.size() + findings.unlisted, Warning{{}, "(not listed)"});  // short: no memory of its own
    if (findings.refusal) {
        throw ConversionFailure(findings.refusal->message,
                                locationText(positionAt(landmarks, findings.refusal->offset)));
    }
}
