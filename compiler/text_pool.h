#pragma once

// Copies of texts, side by side in blocks that the pool takes from its
// memory: texts read from all over a large document and used again later
// (by the writer, or by a numbering's lookups) are then found in a few
// megabytes of their own instead of a few hundred, and the document itself
// can be released.
//
// A copy keeps its place while the pool lives; the pool gives its blocks
// back when it goes, and cannot be copied or moved.

#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <vector>

class TextPool {
public:
    explicit TextPool(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : memory_(memory), blocks_(memory)
    {
    }
    ~TextPool();
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // A copy of `text` (the empty view for an empty text).
    std::string_view kept(std::string_view text)
    {
        if (text.empty()) return {};
        if (text.size() > blockLeft_) newBlock(text.size());
        const std::string_view copy(blockEnd_, text.size());
        std::memcpy(blockEnd_, text.data(), text.size());
        blockEnd_ += text.size();
        blockLeft_ -= text.size();
        return copy;
    }

private:
    struct Block {
        char* bytes = nullptr;
        std::size_t size = 0;
    };

    void newBlock(std::size_t atLeast);

    std::pmr::memory_resource* memory_;
    std::pmr::vector<Block> blocks_;
    char* blockEnd_ = nullptr;   // where the next copy goes in the newest block
    std::size_t blockLeft_ = 0;  // bytes left there
};
