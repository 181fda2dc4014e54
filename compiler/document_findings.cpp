#include "compiler/document_findings.h"

#include "common/conversion_failure.h"
#include "compiler/text_position.h"

#include <algorithm>
#include <numeric>

namespace {

bool isLineBreak(std::uint32_t c)
{
    return c == '\n' || c == '\r';
}

}  // namespace

void reportFindings(const DocumentFindings& findings, std::optional<std::string_view> original,
                    pugi::xml_encoding encoding, Warnings& warnings)
{
    std::vector<const DocumentFinding*> ordered;
    for (const DocumentFinding& finding : findings.warnings) ordered.push_back(&finding);
    if (findings.refusal) ordered.push_back(&*findings.refusal);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DocumentFinding* a, const DocumentFinding* b) { return a->offset < b->offset; });

    // Two offsets per finding, its place and its check's, walked in order.
    std::vector<std::size_t> offsets;
    for (const DocumentFinding* finding : ordered) {
        offsets.push_back(finding->offset);
        offsets.push_back(finding->checkOffset);
    }
    std::vector<std::size_t> walk(offsets.size());
    std::iota(walk.begin(), walk.end(), std::size_t{0});
    std::sort(walk.begin(), walk.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    std::vector<std::size_t> sorted;
    for (std::size_t k : walk) sorted.push_back(offsets[k]);
    std::vector<TextPlace> places(offsets.size());
    if (original) {
        const std::vector<TextPlace> found = textPlaces(*original, encoding, sorted);
        for (std::size_t k = 0; k < walk.size(); ++k) places[walk[k]] = found[k];
    }

    std::optional<ConversionFailure> refusal;
    for (std::size_t k = 0; k < ordered.size(); ++k) {
        const DocumentFinding& finding = *ordered[k];
        const TextPlace& check = places[2 * k + 1];
        if (finding.check != LineBreakCheck::None) {
            const std::uint32_t c = finding.check == LineBreakCheck::At ? check.character : check.lastBeforeMarkup;
            if (!original || !isLineBreak(c)) continue;
        }
        const TextPlace& place = places[2 * k];
        const TextPosition position =
            finding.place == FindingPlace::AtFirstCharacter ? place.firstCharacter : place.position;
        const std::string location = original ? locationText(position) : std::string();
        if (&finding == (findings.refusal ? &*findings.refusal : nullptr)) {
            refusal.emplace(finding.message, location);
        } else {
            warnings.push_back({location, finding.message});
        }
    }
    warnings.resize(warnings.size() + findings.unlisted, Warning{{}, "(not listed)"});  // short: no memory of its own
    if (refusal) throw *refusal;
}
