#include "common/console_text.h"

std::size_t completeUtf8Length(std::string_view text)
{
    // The last lead byte among the final three bytes at most decides.
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        return length > back && byte >= 0xC2 && byte < 0xF5 ? size - back : size;
    }
    return size;
}
