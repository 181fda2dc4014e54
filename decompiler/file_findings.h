#pragma once

// What a scene file is not, although it is read as a scene file: counted
// while its document is printed, and told as warnings once it is complete.
// The document itself does not change.

#include <cstdint>
#include <string_view>

// The marker texts printed for references that name nothing in the file.
inline constexpr std::string_view kUnresolvedAccessorMarker = "ERROR_ACCESSOR_NAME_RESOLVING";
inline constexpr std::string_view kUnresolvedLayerMarker = "ERROR_LAYER_NAME_RESOLVING";
inline constexpr std::string_view kUnresolvedVariableMarker = "ERROR_VARIABLE_NAME_RESOLVING";
inline constexpr std::string_view kUnresolvedEntryMarker = "ERROR_ENTRY_NAME_RESOLVING";

struct FileFindings {
    // End-marker words that are not the marker.
    std::uint64_t wrongHeaderEndMarkers = 0;
    std::uint64_t wrongEntryEndMarkers = 0;
    std::uint64_t wrongDebugEntryEndMarkers = 0;

    // References printed as one of the markers above.
    std::uint64_t unresolvedAccessors = 0;
    std::uint64_t unresolvedLayers = 0;
    std::uint64_t unresolvedVariables = 0;
    std::uint64_t unresolvedEntries = 0;
};
