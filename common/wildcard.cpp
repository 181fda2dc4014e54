#include "common/wildcard.h"

#include <cstdint>
#include <vector>

namespace {

// A code point of UTF-8 text, folded to lower case where the matcher
// ignores case. A byte outside a well-formed sequence is a character of its
// own, beyond the range of code points, so that it matches only itself.
std::vector<std::uint32_t> foldedCharacters(std::string_view text)
{
    std::vector<std::uint32_t> characters;
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool wellFormed = length != 0 && k + length <= text.size();
        for (std::size_t n = 1; wellFormed && n < length; ++n) {
            const auto next = static_cast<unsigned char>(text[k + n]);
            wellFormed = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3Fu);
        }
        if (!wellFormed) {
            characters.push_back(0x110000u + lead);
            ++k;
            continue;
        }
        const bool upperAscii = code >= 'A' && code <= 'Z';
        const bool upperLatin1 = code >= 0xC0 && code <= 0xDE && code != 0xD7;
        characters.push_back(upperAscii || upperLatin1 ? code + 0x20 : code);
        k += length;
    }
    return characters;
}

}  // namespace

bool hasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

bool matchesWildcard(std::string_view pattern, std::string_view name)
{
    const std::vector<std::uint32_t> wanted = foldedCharacters(pattern);
    const std::vector<std::uint32_t> given = foldedCharacters(name);
    // Greedy, going back to the last "*" on a mismatch: the "*" takes one
    // more character and the rest of the pattern is tried again from there.
    std::size_t p = 0, n = 0;
    std::size_t starAt = wanted.size(), resumeAt = 0;
    while (n < given.size()) {
        if (p < wanted.size() && wanted[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < wanted.size() && (wanted[p] == '?' || wanted[p] == given[n])) {
            ++p;
            ++n;
        } else if (starAt != wanted.size()) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < wanted.size() && wanted[p] == '*') ++p;
    return p == wanted.size();
}
