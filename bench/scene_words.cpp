/*
 * Supplies the names and words that make generated documents look like scenes. Most functions draw
 * words from the fixed tables with the caller's random state and join them with underscores. Entry
 * names are the exception: they depend on the index alone, so any entry can be named again later.
 * Changing a table's size or order changes the documents that existing seeds give.
 */
#include "scene_words.h"

#include "text_append.h"

#include <array>

namespace {

// The size also sets where accessor names start to take a numeric suffix, through subjectCount.
constexpr std::array<std::string_view, 48> kSubjects = {
    "Crowd", "Ball", "Player", "Keeper", "Referee", "Linesman", "Goal", "Net",
    "Pitch", "Grass", "Line", "Corner", "Stand", "Roof", "Floodlight", "Flag",
    "Banner", "Board", "Advert", "Scoreboard", "Clock", "Camera", "Sky", "Cloud",
    "Coach", "Bench", "Dugout", "Tunnel", "Mascot", "Trophy", "Fence", "Track",
    "Steward", "Photographer", "Stretcher", "Fireworks", "Confetti", "Smoke", "Rain", "Snow",
    "Kit", "Boot", "Glove", "Shirt", "Hair", "Face", "Shadow", "Replay",
};

constexpr std::array<std::string_view, 16> kParts = {
    "north", "south", "east", "west", "main", "upper", "lower", "left",
    "right", "home", "away", "centre", "back", "front", "roof", "base",
};

constexpr std::array<std::string_view, 12> kSurfaces = {
    "diffuse", "specular", "normal", "env", "light", "detail",
    "mask", "glow", "decal", "logo", "number", "crest",
};

constexpr std::array<std::string_view, 10> kLayerWords = {
    "shadow", "reflection", "night", "day", "rain", "lod0", "lod1", "glow", "damage", "dirt",
};

constexpr std::array<std::string_view, 8> kVariableWords = {
    "colour", "speed", "alpha", "scale", "team", "number", "intensity", "phase",
};

constexpr std::array<std::string_view, 10> kTags = {
    "DIFF", "SPEC", "NORM", "ENV", "LMAP", "DETL", "MASK", "GLOW", "AB", "T0",
};

constexpr std::array<std::string_view, 6> kPools = {
    "stadium", "crowd", "players", "pitch", "effects", "",
};

constexpr std::array<std::string_view, 6> kPlainVarTypes = {
    "float", "int", "bool", "vector3", "colour", "string",
};

// Uses exactly one draw, whatever the table size. The returned view points into a constant table
// and stays valid for the whole run.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& words, RandomSource& random)
{
    return words[randomBelow(random, static_cast<std::uint32_t>(N))];
}

// Appends the characters literally, one placeholder per argument: 2 gives _%d_%d, 0 leaves the
// name unchanged.
void appendArgumentPlaceholders(std::string& text, std::uint32_t argumentCount)
{
    for (std::uint32_t i = 0; i < argumentCount; ++i) text.append("_%d");
}

}  // namespace

std::uint32_t subjectCount() { return static_cast<std::uint32_t>(kSubjects.size()); }

// Wraps around, so indexes past the table are valid: 49 gives the same word as 1.
std::string_view subjectWord(std::uint32_t index) { return kSubjects[index % kSubjects.size()]; }

std::string_view randomPartWord(RandomSource& random) { return pick(kParts, random); }

void appendEntryName(std::string& text, std::uint32_t index)
{
    // A private generator seeded with the index: the same index gives the same words, and the
    // document's own random sequence does not move. The index at the end keeps names distinct when
    // two entries draw the same words.
    RandomSource wordsOfIndex{index};
    appendLowered(text, pick(kSubjects, wordsOfIndex));
    text.push_back('_');
    text.append(pick(kParts, wordsOfIndex));
    text.push_back('_');
    appendDecimal(text, index);
}

void appendTextureFormat(std::string& text, std::uint32_t argumentCount, RandomSource& random)
{
    appendLowered(text, pick(kSubjects, random));
    text.push_back('_');
    text.append(pick(kSurfaces, random));
    appendArgumentPlaceholders(text, argumentCount);
}

// Same scheme as the texture format, but with a part word and a path prefix.
void appendModelFormat(std::string& text, std::uint32_t argumentCount, RandomSource& random)
{
    text.append("models/");
    appendLowered(text, pick(kSubjects, random));
    text.push_back('_');
    text.append(pick(kParts, random));
    appendArgumentPlaceholders(text, argumentCount);
}

std::string_view randomTargetTag(RandomSource& random) { return pick(kTags, random); }

void appendLayerName(std::string& text, RandomSource& random)
{
    appendLowered(text, pick(kSubjects, random));
    text.push_back('_');
    text.append(pick(kLayerWords, random));
}

void appendVariableName(std::string& text, RandomSource& random)
{
    appendLowered(text, pick(kSubjects, random));
    text.push_back('_');
    text.append(pick(kVariableWords, random));
}

std::string_view randomPoolWord(RandomSource& random) { return pick(kPools, random); }

// Three in four are plain type names; the rest spell out a list of 0 to 5 numbers.
void appendDebugVarType(std::string& text, RandomSource& random)
{
    if (!randomChance(random, 25)) {
        text.append(pick(kPlainVarTypes, random));
        return;
    }
    text.append("list { ");
    const std::uint32_t itemCount = randomBelow(random, 6);  // sometimes the empty list
    for (std::uint32_t i = 0; i < itemCount; ++i) {
        if (i != 0) text.push_back(',');
        // Widened to a signed type before subtracting, since the range is -20 to 179: a draw of 5
        // gives -15, where unsigned arithmetic would wrap.
        appendDecimal(text, static_cast<std::int64_t>(randomBelow(random, 200)) - 20);
    }
    text.append(" }");
}
