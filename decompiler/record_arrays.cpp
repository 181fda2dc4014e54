/*
 * Stops a record count from being followed when its array could not fit even in the whole file.
 */
#include "decompiler/record_arrays.h"

#include "common/conversion_failure.h"

#include <string>

void requireRecordsFit(const SceneBytes& file, std::string_view countName, std::uint32_t count,
                       std::uint32_t recordSize)
{
    // Widened before multiplying: 0x40000000 records of 4 bytes need 4294967296 bytes, which 32
    // bits would wrap to 0.
    const std::uint64_t needed = std::uint64_t{count} * recordSize;
    if (needed <= file.size()) return;
    throw ConversionFailure("malformed scene file: " + std::string(countName) + " " + std::to_string(count) +
                            " needs " + std::to_string(needed) + " bytes but the file has " +
                            std::to_string(file.size()) + " bytes");
}
