#pragma once

// Hand-made scene files for the decompiler tests: pieces of bytes placed at
// absolute offsets, and the header and the larger records written out field
// by field in the order of the format's offset tables.

#include "byte_builder.h"
#include "decompiler/decompile_scene.h"
#include "scene/scene_version.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no accessor

// A file image; gaps between pieces are zero bytes.
struct SceneImage {
    std::vector<std::uint8_t> bytes;

    // Grows the image when the piece ends past it and never shrinks it, so pieces can be placed in
    // any order. Where two pieces overlap, the later one wins.
    SceneImage& at(std::uint32_t offset, const ByteBuilder& piece)
    {
        if (bytes.size() < offset + piece.bytes.size()) bytes.resize(offset + piece.bytes.size());
        std::copy(piece.bytes.begin(), piece.bytes.end(), bytes.begin() + offset);
        return *this;
    }
    // The terminating zero is stored too, so a text takes one byte more than its length: "e" at
    // 0x400 fills 0x400 and 0x401.
    SceneImage& text(std::uint32_t offset, std::string_view text) { return at(offset, ByteBuilder().str(text)); }

    std::string decompile(const GameModule& module = {}) const { return decompileToText(bytes, module); }
};

// Zero defaults stand for empty tables, so a test names just the tables it uses. Designated
// initializers must follow the order of the members, so reordering these breaks the tests.
struct HeaderWords {
    std::uint32_t accessorNameCount = 0, accessorNameTableOffset = 0;
    std::uint32_t sceneEntryCount = 0, sceneEntriesOffset = 0;
    std::int32_t numRenderSlots = 0;
    std::uint32_t debugEntryCount = 0, debugEntriesOffset = 0;
    std::uint32_t sceneCallCount = 0, sceneCallsOffset = 0;
    std::uint32_t layerNameCount = 0, layerNameTableOffset = 0;        // FIFA06
    std::uint32_t variableNameCount = 0, variableNameTableOffset = 0;  // FIFA06
    std::uint32_t unknownEntryCount = 0, unknownEntriesOffset = 0;     // CL0405
};

// The second word equals the length header() writes. For FIFA2003 the magic, 13 signature words,
// reserved word, 9 count and offset words and end marker make 4 + 52 + 4 + 36 + 4 = 100. The third
// word equals the length entry() writes, 104 or 108. A change to either builder has to be matched
// here.
inline std::vector<std::uint32_t> signatureWords(SceneVersion version)
{
    switch (version) {
    case SceneVersion::FIFA2003: return {11, 100, 104, 20, 8, 8, 24, 12, 20, 84, 12, 8, 24};
    case SceneVersion::FIFA2004: return {11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8};
    case SceneVersion::FIFA2005: return {11, 96, 108, 20, 8, 8, 24, 12, 20, 88, 12, 8};
    case SceneVersion::CL0405: return {11, 112, 108, 20, 8, 4, 8, 24, 12, 20, 88, 12, 8, 0xFFFFFFFF};
    case SceneVersion::FIFA06: return {13, 112, 108, 20, 8, 8, 24, 12, 20, 88, 4, 12, 4, 8};
    case SceneVersion::None: break;
    }
    return {};
}

// Magic, signature, reserved word, the version's count/offset words and the
// end marker.
inline ByteBuilder header(SceneVersion version, const HeaderWords& h)
{
    ByteBuilder b;
    b.str("SGSM", false);
    for (std::uint32_t word : signatureWords(version)) b.u32(word);
    b.u32(0);
    // FIFA06 has no accessor name words here; accessorNameCount and its offset are ignored for
    // that layout.
    if (version != SceneVersion::FIFA06) b.words({h.accessorNameCount, h.accessorNameTableOffset});
    b.words({h.sceneEntryCount, h.sceneEntriesOffset, static_cast<std::uint32_t>(h.numRenderSlots), h.debugEntryCount,
             h.debugEntriesOffset, h.sceneCallCount, h.sceneCallsOffset});
    if (version == SceneVersion::FIFA06) {
        b.words({h.layerNameCount, h.layerNameTableOffset, h.variableNameCount, h.variableNameTableOffset});
    }
    if (version == SceneVersion::CL0405) b.words({h.unknownEntryCount, h.unknownEntriesOffset});
    return b.u32(0xFEDCBA98);
}

struct EntryWords {
    std::uint32_t nameOffset = 0, poolNameOffset = 0;
    std::int32_t objectId = 0;
    std::uint32_t hasBounds = 0;
    float center[3] = {0, 0, 0};
    float radius = 0;
    std::int32_t renderSlot = 0;
    std::uint32_t texBlockCount = 0, texBlocksOffset = 0, modelBlockCount = 0, modelBlocksOffset = 0;
    // The default is kNone and not zero because 0 is a valid index, that of the first accessor
    // name.
    std::uint32_t objectIdAccessor = kNone, drawStatusAccessor = kNone, poseAccessor = kNone,
                  transformAccessor = kNone, kValueAccessor = kNone, initAccessor = kNone,
                  preRenderAccessor = kNone, purgeAccessor = kNone, objectDataAccessor = kNone;
};

// 104 bytes in FIFA2003 and FIFA2004, 108 (with the pool name) later.
inline ByteBuilder entry(SceneVersion version, const EntryWords& e)
{
    ByteBuilder b;
    b.words({e.objectIdAccessor, static_cast<std::uint32_t>(e.objectId), 0, e.drawStatusAccessor, 0, e.poseAccessor,
             e.transformAccessor, e.hasBounds});
    b.f32(e.center[0]).f32(e.center[1]).f32(e.center[2]).f32(e.radius);
    b.words({e.kValueAccessor, 0, e.texBlockCount, e.texBlocksOffset, e.modelBlockCount, e.modelBlocksOffset,
             e.initAccessor, e.preRenderAccessor, static_cast<std::uint32_t>(e.renderSlot), e.purgeAccessor,
             e.objectDataAccessor, 0});
    // The comparison relies on SceneVersion declaring CL0405 and FIFA06 after FIFA2005. The extra
    // word makes 27 words instead of 26, and it comes before the name offset although the struct
    // has the two the other way round.
    if (version >= SceneVersion::FIFA2005) b.u32(e.poolNameOffset);
    return b.words({e.nameOffset, 0x12345678});
}

struct ModelBlockWords {
    std::int32_t renderSlot = 0;
    std::uint32_t nameFormatOffset = 0;
    std::int32_t order = 0, levelOfDetail = 0;
    std::uint32_t formatArgumentCount = 0, formatArgumentsOffset = 0, layerOptionCount = 0, layerOptionsOffset = 0,
                  variableCount = 0, variablesOffset = 0;
    std::uint32_t nearClip = kNone, farClip = kNone, morphWeights = kNone, morphWeightsCount = kNone,
                  transform = kNone, drawStatus = kNone, color = kNone;
    std::uint32_t lightConfigOffset = 0;  // FIFA2003
};

// 84 bytes in FIFA2003, 80 in FIFA2004, 88 (with the morph accessors) later.
inline ByteBuilder modelBlock(SceneVersion version, const ModelBlockWords& m)
{
    ByteBuilder b;
    b.words({static_cast<std::uint32_t>(m.renderSlot), m.nameFormatOffset, m.nearClip, 0, m.farClip, 0,
             static_cast<std::uint32_t>(m.order), static_cast<std::uint32_t>(m.levelOfDetail)});
    if (version >= SceneVersion::FIFA2005) b.words({m.morphWeights, m.morphWeightsCount});
    b.words({m.formatArgumentCount, m.formatArgumentsOffset, m.layerOptionCount, m.layerOptionsOffset, m.variableCount,
             m.variablesOffset, m.transform, m.drawStatus, 0, m.color});
    // Without this word and the morph pair a block has 20 words, 80 bytes; this one makes it 21
    // and the pair makes it 22.
    if (version == SceneVersion::FIFA2003) b.u32(m.lightConfigOffset);
    return b.words({0, 0});
}

// Lines joined, each ended by a line feed.
inline std::string lines(const std::vector<std::string_view>& text)
{
    std::string joined;
    for (std::string_view line : text) {
        joined += line;
        joined += '\n';
    }
    return joined;
}

// A whole document: the frame around `body`.
inline std::string document(std::string_view layoutLine, const std::string& body)
{
    // The layout line gets its line feed here, while the body has to bring its own, as the result
    // of lines() does.
    return "<SceneFile>\n" + std::string(layoutLine) + "\n" + body + "</SceneFile>\n";
}
