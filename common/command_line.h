#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An argument that the parse did not use: neither a declared option nor the
// value right after a value option. `position` is its index in the argument
// vector.
struct UnusedArgument {
    int position;
    std::string text;
};

// A command line that cannot be used (an unknown option, an option without
// its value, outputs that do not fit the inputs): the run ends before
// anything is converted. The text is the reason.
struct CommandLineRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The parsed command line of both programs. Options are written as a hyphen
// followed by the option name in any letter case; a value option takes the
// next argument as its value. The parse itself absorbs everything and
// leaves every default to the caller; what it did not use is kept, so that
// the caller can refuse it.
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

    // Where the value of option `name` stands in the argument vector (of its
    // last occurrence, the one that counts); 0 when the option is absent.
    int valuePosition(std::string_view name) const;

    // The arguments that were not used, in their order. An argument that
    // was read as a value is used, also when it begins with a hyphen.
    const std::vector<UnusedArgument>& unusedArguments() const { return unused_; }

    // The value option that is the last argument, so that it has no value,
    // as typed (such as "-I"); empty when there is none. It is not recorded.
    const std::string& optionWithoutValue() const { return optionWithoutValue_; }

private:
    struct Value {
        std::string text;
        int position;
    };
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> switches_;
    std::vector<UnusedArgument> unused_;
    std::string optionWithoutValue_;
};
