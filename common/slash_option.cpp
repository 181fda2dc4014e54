/*
 * Matches a slash word against the option spellings by name alone, and leaves it to the caller to
 * look for an existing path and to report the message.
 */
#include "common/slash_option.h"

#include "common/ascii.h"

std::optional<std::string> slashOptionRefusal(std::string_view word, bool namesExistingPath,
                                              std::span<const std::string> optionWords)
{
    if (namesExistingPath || word.size() < 2 || word.front() != '/') return std::nullopt;
    const std::string name = toLower(word.substr(1));
    for (const std::string& option : optionWords) {
        const std::size_t hyphens = option.find_first_not_of('-');
        // "--output" has 2 hyphens, so "output" is compared; a spelling without a leading hyphen
        // or without a name is skipped.
        if (hyphens == 0 || hyphens == std::string::npos || toLower(std::string_view(option).substr(hyphens)) != name) {
            continue;
        }
        return "unknown option '" + std::string(word) + "'; options begin with - here (did you mean " + option + "?)";
    }
    return std::nullopt;
}
