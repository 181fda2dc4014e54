#include "decompiler/accessor_names.h"

#include "decompiler/record_arrays.h"

#include <algorithm>
#include <limits>

AccessorNameTable loadAccessorNames(const SceneBytes& file, std::uint32_t count, std::uint32_t offset)
{
    AccessorNameTable table;
    table.offset = offset;
    if (count == 0) return table;
    requireRecordsFit(file, "AccessorNameCount", count, kNameSlotSize);
    table.nameStarts.reserve(count);
    std::uint64_t words = 0;  // start of the next name, in words after `offset`
    const SceneBytes walk{file.data, 0, 0};  // a copy, so that only the names printed count as read
    for (std::uint32_t i = 0; i < count; ++i) {
        table.nameStarts.push_back(static_cast<std::uint32_t>(
            std::min<std::uint64_t>(words, std::numeric_limits<std::uint32_t>::max())));
        // The name, its terminator and the padding fill whole words. A name
        // that ends at the end of the file has no terminator; the names after
        // it lie past the end and read as empty.
        const std::uint64_t length = walk.stringAt(offset + 4 * words).size();
        words += (length + 1 + 3) / 4;
    }
    return table;
}
