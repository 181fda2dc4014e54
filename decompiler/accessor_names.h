#pragma once

#include "scene/scene_bytes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The AccessorNameTable of a FIFA2003 to CL0405 file: names stored back to
// back from the table offset, each with its terminator padded with zero
// bytes to a multiple of 4. Only where each name starts is kept; the names
// stay in the file's bytes.
struct AccessorNameTable {
    std::uint64_t offset = 0;
    std::vector<std::uint32_t> nameStarts;  // in 4-byte words after `offset`

    std::size_t size() const { return nameStarts.size(); }
    std::string_view name(const SceneBytes& file, std::size_t index) const
    {
        return file.stringAt(offset + 4 * std::uint64_t{nameStarts[index]});
    }
};

// Walks the `count` names of the table at `offset` (ConversionFailure when
// the count cannot fit in the file).
AccessorNameTable loadAccessorNames(const SceneBytes& file, std::uint32_t count, std::uint32_t offset);
