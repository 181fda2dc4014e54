/*
 * Parses the argument vector once, in the constructor, into maps and lists that the accessors only
 * look up. Two Declared tables turn each spelling into the option's lower-case short name, the key
 * under which values_ and switches_ hold it; the accessors lower-case the name they are given to
 * match. Words that fit nowhere are recorded for the caller instead of raised.
 */
#include "common/command_line.h"

#include "common/ascii.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// The declared options by their lower-case spellings, each giving the
// lower-case short name the option is known by.
struct Declared {
    std::map<std::string, std::string, std::less<>> byShortName;
    std::map<std::string, std::string, std::less<>> byLongName;

    explicit Declared(std::initializer_list<OptionSpelling> options)
    {
        for (const OptionSpelling& option : options) {
            const std::string key = toLower(option.shortName);
            byShortName.emplace(key, key);
            // An empty long name stays out of the map; otherwise the word "--=x", whose name part
            // is empty, would spell this option.
            if (!option.longName.empty()) byLongName.emplace(toLower(option.longName), key);
        }
    }

    // The key of the option that `word` spells, "-name" or "--name"
    // (without any "=value"); empty when it spells none.
    std::string keyOf(std::string_view word) const
    {
        // Expects a word that begins with a hyphen. "--Input" is looked up as "input" among the
        // long names only, "-I" as "i" among the short ones.
        const bool isLong = word.starts_with("--");
        const auto& names = isLong ? byLongName : byShortName;
        const auto found = names.find(toLower(word.substr(isLong ? 2 : 1)));
        return found != names.end() ? found->second : std::string();
    }
};

// values() returns a reference, so an absent option needs an empty list that outlives the call.
const std::vector<ArgumentWord> kNoValues;

}  // namespace

CommandLine::CommandLine(int argc, const char* const* argv, std::initializer_list<OptionSpelling> valueOptions,
                         std::initializer_list<OptionSpelling> switches)
{
    const Declared valueNames(valueOptions);
    const Declared switchNames(switches);

    std::vector<bool> consumed(argc > 0 ? static_cast<std::size_t>(argc) : 0);
    bool optionsEnded = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view word = argv[k];
        if (optionsEnded) {
            operands_.push_back({k, std::string(word)});
            continue;
        }
        if (word == "--" && !consumed[k]) {
            optionsEnded = true;
            continue;
        }
        if (word.size() < 2 || word.front() != '-' || word == "--") {
            if (!consumed[k]) operands_.push_back({k, std::string(word)});
            continue;
        }
        // "--name=value": the name is what comes before the first "=".
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        // With no "=" found, npos takes the whole word. "--input=a=b" gives the name "--input" and
        // the value "a=b"; "-i=a" is looked up whole.
        const std::string_view spelled = word.substr(0, equals);
        if (const std::string key = valueNames.keyOf(spelled); !key.empty()) {
            if (equals != std::string_view::npos) {
                values_[key].push_back({k, std::string(word.substr(equals + 1))});
                continue;
            }
            if (k + 1 >= argc || std::string_view(argv[k + 1]) == "--") {
                optionWithoutValue_ = word;
                break;
            }
            values_[key].push_back({k + 1, argv[k + 1]});
            // k is not advanced, so the value gets its own turn; the mark keeps it from also
            // counting as an operand or unknown option. In "-i -o out.cs", "-i" takes "-o", then
            // "-o" takes "out.cs", which is then passed over.
            consumed[k + 1] = true;
        } else if (const std::string key = switchNames.keyOf(spelled); !key.empty()) {
            if (equals != std::string_view::npos) {
                if (switchWithValue_.empty()) switchWithValue_ = word;
                continue;
            }
            switches_.insert(key);
        } else if (!consumed[k]) {
            unknown_.push_back({k, std::string(word)});
        }
    }
}

bool CommandLine::has(std::string_view name) const
{
    return values_.find(toLower(name)) != values_.end();
}

std::string CommandLine::get(std::string_view name, std::string_view fallback) const
{
    auto found = values_.find(toLower(name));
    // back() needs no emptiness check: an entry in values_ is made only together with its first
    // value.
    return found != values_.end() ? found->second.back().text : std::string(fallback);
}

const std::vector<ArgumentWord>& CommandLine::values(std::string_view name) const
{
    auto found = values_.find(toLower(name));
    return found != values_.end() ? found->second : kNoValues;
}

bool CommandLine::hasSwitch(std::string_view name) const
{
    return switches_.find(toLower(name)) != switches_.end();
}

std::int32_t CommandLine::getInt(std::string_view name) const
{
    auto found = values_.find(toLower(name));
    if (found == values_.end()) return 0;
    const std::string& text = found->second.back().text;
    // Chosen here instead of by strtoll's base 0, which would read "010" as octal 8; this gives
    // 10.
    const bool hexadecimal = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');

    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, hexadecimal ? 16 : 10);
    if (end == start || errno == ERANGE) return 0;
    // "0xFFFFFFFF" reads as 4294967295, above the limit of 2147483647, and so gives 0, not -1.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(value);
}
