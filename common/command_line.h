#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

// The parsed command line of both programs. Options are written as a hyphen
// followed by the option name in any letter case; a value option takes the
// next argument as its value. Unknown arguments are skipped without a word,
// so every default is left to the caller.
class CommandLine {
public:
    CommandLine(int argc, const char* const* argv,
                std::initializer_list<std::string_view> valueOptionNames,
                std::initializer_list<std::string_view> switchNames = {});

    // True when the value option `name` (any case) appeared with a value.
    bool has(std::string_view name) const;

    // The value of option `name` as typed, or `fallback` when it is absent.
    std::string get(std::string_view name, std::string_view fallback) const;

    // The value read as a signed 32-bit number: hexadecimal after a leading
    // "0x" or "0X", decimal otherwise; 0 when absent, not a number, or out
    // of the signed 32-bit range.
    std::int32_t getInt(std::string_view name) const;

    // True when the declared switch `name` (any case) appeared.
    bool hasSwitch(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> switches_;
};
