#include "common/command_line.h"

#include "common/ascii.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

CommandLine::CommandLine(int argc, const char* const* argv,
                         std::initializer_list<std::string_view> valueOptionNames,
                         std::initializer_list<std::string_view> switchNames)
{
    std::set<std::string, std::less<>> valueNames;
    std::set<std::string, std::less<>> switchSet;
    for (std::string_view name : valueOptionNames) valueNames.insert(toLower(name));
    for (std::string_view name : switchNames) switchSet.insert(toLower(name));

    std::vector<bool> used(argc > 0 ? static_cast<std::size_t>(argc) : 0);
    for (int k = 1; k < argc; ++k) {
        std::string_view argument = argv[k];
        if (argument.empty() || argument.front() != '-') continue;
        std::string name = toLower(argument.substr(1));
        if (valueNames.contains(name)) {
            used[k] = true;
            if (k + 1 >= argc) {  // a value option without its value ends parsing
                optionWithoutValue_ = argument;
                break;
            }
            values_[name] = Value{argv[k + 1], k + 1};
            used[k + 1] = true;
            // The value is not jumped over: it is looked at again in its own
            // turn, so "-i -o out.cs" also sets "o".
        } else if (switchSet.contains(name)) {
            used[k] = true;
            switches_.insert(std::move(name));
        }
    }
    for (int k = 1; k < argc; ++k) {
        if (!used[k]) unused_.push_back({k, argv[k]});
    }
}

bool CommandLine::has(std::string_view name) const
{
    return values_.find(toLower(name)) != values_.end();
}

std::string CommandLine::get(std::string_view name, std::string_view fallback) const
{
    auto found = values_.find(toLower(name));
    return found != values_.end() ? found->second.text : std::string(fallback);
}

int CommandLine::valuePosition(std::string_view name) const
{
    auto found = values_.find(toLower(name));
    return found != values_.end() ? found->second.position : 0;
}

bool CommandLine::hasSwitch(std::string_view name) const
{
    return switches_.find(toLower(name)) != switches_.end();
}

std::int32_t CommandLine::getInt(std::string_view name) const
{
    auto found = values_.find(toLower(name));
    if (found == values_.end()) return 0;
    const std::string& text = found->second.text;
    const bool hexadecimal = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');

    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, hexadecimal ? 16 : 10);
    if (end == start || errno == ERANGE) return 0;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(value);
}
