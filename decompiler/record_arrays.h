#pragma once

#include "decompiler/decompilation.h"

#include <cstdint>
#include <span>
#include <string_view>

// The size of one slot of a name table: a FIFA06 layer or variable name
// slot, and the least room one accessor name takes.
inline constexpr std::uint32_t kNameSlotSize = 4;

// A count about to be followed whose records would need more bytes than the
// whole file holds marks a malformed file (ConversionFailure), so that a few
// bytes cannot make the decompiler run for hours. Arrays that merely run past
// the end of a truncated file still read as zero words.
void requireRecordsFit(const SceneBytes& file, std::string_view countName, std::uint32_t count,
                       std::uint32_t recordSize);

// Visits the `count` records of `layout` that lie back to back from
// `offset`, after checking that the count can fit in the file, and counts
// them in the tally under `countName`.
template <typename Field, typename Visit>
void forEachRecord(const Decompilation& scene, std::string_view countName, std::uint32_t count, std::uint64_t offset,
                   std::span<const Field> layout, Visit&& visit)
{
    const std::uint32_t size = recordSize(layout);
    requireRecordsFit(scene.file, countName, count, size);
    if (scene.tally) scene.tally->recordsByCount[countName] += count;
    for (std::uint32_t i = 0; i < count; ++i, offset += size) visit(scene.file.recordAt(offset, layout));
}
