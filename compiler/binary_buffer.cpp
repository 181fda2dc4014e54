#include "compiler/binary_buffer.h"

#include "common/atomic_output.h"
#include "common/conversion_failure.h"
#include "common/growable_block.h"
#include "common/memory_region.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void allocationFailed()
{
    throw std::runtime_error("Unable to allocate memory for BinaryBuffer");
}

}  // namespace

BinaryBuffer::BinaryBuffer() : data_(newGrowableBlock(kInitialCapacity))
{
    if (!data_) allocationFailed();
    capacity_ = kInitialCapacity;
}

BinaryBuffer::~BinaryBuffer()
{
    releaseGrowableBlock(data_, capacity_);
}

// The buffer moved from is left empty, without a block: its next write
// takes a new one.
BinaryBuffer::BinaryBuffer(BinaryBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      position_(std::exchange(other.position_, 0))
{
}

BinaryBuffer& BinaryBuffer::operator=(BinaryBuffer&& other) noexcept
{
    if (this != &other) {
        releaseGrowableBlock(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        length_ = std::exchange(other.length_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        position_ = std::exchange(other.position_, 0);
    }
    return *this;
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
    std::uint8_t* const block = data_ ? grownBlock(data_, capacity_, grown) : newGrowableBlock(grown);
    if (!block) allocationFailed();
    data_ = block;
    capacity_ = static_cast<std::uint32_t>(grown);
    adviseHugePages(data_, capacity_);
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
    file.write(data_, length());
    file.commit();
}
