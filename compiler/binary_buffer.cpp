#include "compiler/binary_buffer.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/memory_region.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void allocationFailed()
{
    throw std::runtime_error("Unable to allocate memory for BinaryBuffer");
}

}  // namespace

BinaryBuffer::BinaryBuffer()
{
    data_.reset(static_cast<std::uint8_t*>(std::malloc(kInitialCapacity)));
    if (!data_) allocationFailed();
    capacity_ = kInitialCapacity;
}

// Makes room for `count` bytes at the write position. A larger block is
// twice the old one, or exactly what is needed when that is more; the
// content is kept and writing goes on at its end.
void BinaryBuffer::reserveFor(std::size_t count)
{
    const std::uint64_t needed = std::uint64_t{position_} + count;
    if (needed <= capacity_) return;
    if (needed > kLargestFile) {
        throw ConversionFailure("the scene file would be larger than 4 GiB - 1 bytes, "
                                "more than the 32-bit offsets of the format can address");
    }
    const std::uint64_t grown = std::min<std::uint64_t>(std::max<std::uint64_t>(needed, 2 * std::uint64_t{capacity_}),
                                                        kLargestFile);
    // realloc keeps the old block when it fails; on large blocks it can move
    // the pages instead of copying them.
    void* block = std::realloc(data_.get(), grown);
    if (!block) allocationFailed();
    data_.release();
    data_.reset(static_cast<std::uint8_t*>(block));
    capacity_ = static_cast<std::uint32_t>(grown);
    adviseHugePages(data_.get(), capacity_);
    position_ = length();
}

void BinaryBuffer::patchNearTheEnd(std::uint32_t offset, std::uint32_t value)
{
    const std::uint32_t saved = position_;
    length_ = length();
    position_ = offset < length_ ? offset : length_;
    writeU32(value);
    length_ = length();
    position_ = saved < length_ ? saved : length_;
}

void BinaryBuffer::saveToFile(const std::filesystem::path& output, const ConversionOptions& options) const
{
    AtomicOutputFile file(output, options);
    file.write(data_.get(), length());
    file.commit();
}
