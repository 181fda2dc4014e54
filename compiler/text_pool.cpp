/*
 * Supplies the blocks that kept() fills; a new block replaces the current one, whose unused tail
 * stays idle until the destructor frees it.
 */
#include "compiler/text_pool.h"

#include <algorithm>

TextPool::~TextPool()
{
    for (const Block& block : blocks_) memory_->deallocate(block.bytes, block.size, 1);
}

void TextPool::newBlock(std::size_t atLeast)
{
    constexpr std::size_t kBlockSize = 64 * 1024;
    // A 100000-byte text gets a block of exactly 100000 bytes, which it fills.
    const std::size_t size = std::max(kBlockSize, atLeast);
    blocks_.reserve(blocks_.size() + 1);  // so that the new block is never lost
    auto* bytes = static_cast<char*>(memory_->allocate(size, 1));
    blocks_.push_back({bytes, size});
    blockEnd_ = bytes;
    blockLeft_ = size;
}
