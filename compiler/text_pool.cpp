#include "text_pool.h"

#include <algorithm>

void TextPool::newBlock(std::size_t atLeast)
{
    constexpr std::size_t kBlockSize = 64 * 1024;
    const std::size_t size = std::max(kBlockSize, atLeast);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    blockEnd_ = blocks_.back().get();
    blockLeft_ = size;
}
