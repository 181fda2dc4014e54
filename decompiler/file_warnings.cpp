/*
 * Turns the counters gathered while a scene was printed into warning sentences, appended to the
 * caller's list. Counts that are zero yield no text, so a file without findings adds nothing. The
 * helpers build phrases with the right singular or plural, and the entry point at the end runs
 * them in a fixed order. It has to be called after printing, when the counters are complete.
 */
#include "decompiler/file_warnings.h"

#include <string>
#include <vector>

namespace {

// The phrases carry their verb, so that it agrees with the count as well. A count of 0 takes the
// plural.
std::string countOf(std::uint64_t count, std::string_view singular, std::string_view plural)
{
    return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // With three parts, k = 1 gets the comma and k = 2, the last, gets the "and".
        if (k != 0) text += k + 1 == parts.size() ? " and " : ", ";
        text += parts[k];
    }
    return text;
}

// Words and texts share one warning, for example "the file ends at byte 100; 1 word past its end
// reads as 0 and 2 texts run past its end and are cut there".
void addPastEndWarning(const SceneBytes& file, Warnings& warnings)
{
    std::vector<std::string> reads;
    if (file.wordsReadPastEnd != 0) {
        reads.push_back(countOf(file.wordsReadPastEnd, "word past its end reads as 0", "words past its end read as 0"));
    }
    if (file.stringsReadPastEnd != 0) {
        reads.push_back(countOf(file.stringsReadPastEnd, "text runs past its end and is cut there",
                                "texts run past its end and are cut there"));
    }
    if (!reads.empty()) {
        warnings.push_back({"", "the file ends at byte " + std::to_string(file.size()) + "; " + joined(reads)});
    }
}

void addEndMarkerWarning(const Decompilation& scene, Warnings& warnings)
{
    const FileFindings& found = scene.findings;
    std::vector<std::string> places;
    // The header is a single place, so no count is given for it.
    if (found.wrongHeaderEndMarkers != 0) places.emplace_back("in the header");
    if (found.wrongEntryEndMarkers != 0) {
        // The noun follows the total, not the number of wrong markers: "in 1 of 5 scene entries".
        places.push_back("in " + std::to_string(found.wrongEntryEndMarkers) + " of " +
                         countOf(scene.header[HeaderField::SceneEntryCount], "scene entry", "scene entries"));
    }
    if (found.wrongDebugEntryEndMarkers != 0) {
        places.push_back("in " + std::to_string(found.wrongDebugEntryEndMarkers) + " of " +
                         countOf(scene.header[HeaderField::DebugEntryCount], "debug entry", "debug entries"));
    }
    if (!places.empty()) warnings.push_back({"", "the end-marker word is not the marker " + joined(places)});
}

// One row of the table of unresolved references. The member pointer lets a single loop read a
// different counter for each row. The texts are views, so what they point to must outlive the row.
struct UnresolvedKind {
    std::uint64_t FileFindings::*count;
    std::string_view marker;
    std::string_view references;  // what names nothing, singular and plural
    std::string_view referencesPlural;
    std::string_view table;
};

void addUnresolvedWarnings(const Decompilation& scene, Warnings& warnings)
{
    // This is the size of the loaded table, the same bound putAccessorText tests a reference
    // against; the other three totals come from header words.
    const std::uint64_t accessorNames = scene.accessorNames.size();
    const std::uint64_t layerNames = scene.header[HeaderField::LayerNameCount];
    const std::uint64_t variableNames = scene.header[HeaderField::VariableNameCount];
    const std::uint64_t entries = scene.header[HeaderField::SceneEntryCount];
    // These strings own the text that the `table` views below refer to, so they must stay alive
    // until the loop ends. Their order has to match the indexes used in `kinds`.
    const std::string names[] = {
        countOf(accessorNames, "name of the accessor name table", "names of the accessor name table"),
        countOf(layerNames, "name of the layer name table", "names of the layer name table"),
        countOf(variableNames, "name of the variable name table", "names of the variable name table"),
        countOf(entries, "scene entry", "scene entries"),
    };
    const UnresolvedKind kinds[] = {
        {&FileFindings::unresolvedAccessors, kUnresolvedAccessorMarker, "accessor reference lies", "accessor references lie", names[0]},
        {&FileFindings::unresolvedLayers, kUnresolvedLayerMarker, "layer reference lies", "layer references lie", names[1]},
        {&FileFindings::unresolvedVariables, kUnresolvedVariableMarker, "variable reference lies", "variable references lie", names[2]},
        {&FileFindings::unresolvedEntries, kUnresolvedEntryMarker, "scene call target lies", "scene call targets lie", names[3]},
    };
    for (const UnresolvedKind& kind : kinds) {
        const std::uint64_t count = scene.findings.*kind.count;
        if (count == 0) continue;
        // Two bad references against twelve names give "2 accessor references lie past the 12
        // names of the accessor name table; printed as ERROR_ACCESSOR_NAME_RESOLVING".
        warnings.push_back({"", countOf(count, kind.references, kind.referencesPlural) + " past the " +
                                    std::string(kind.table) + "; printed as " + std::string(kind.marker)});
    }
}

}  // namespace

void addFileWarnings(const Decompilation& scene, Warnings& warnings)
{
    if (scene.version == SceneVersion::None) {
        warnings.push_back({"", "not a recognised scene file; decompiled as an UNKNOWN document"});
        // An unrecognised file gets this one warning and none of those below.
        return;
    }
    addPastEndWarning(scene.file, warnings);
    addEndMarkerWarning(scene, warnings);
    addUnresolvedWarnings(scene, warnings);
    // This count is kept by the text sink, not in the findings; zero skips the warning.
    if (const std::uint64_t texts = scene.out.textsNotXml()) {
        warnings.push_back({"", countOf(texts, "text holds", "texts hold") +
                                    " bytes that are not UTF-8 or control characters that XML does not allow; the "
                                    "document keeps them as they are, so XML readers other than Kelppack may refuse it"});
    }
}
