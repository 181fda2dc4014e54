#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An argument of the command line with its index in the argument vector.
struct ArgumentWord {
    int position;
    std::string text;
};

// A command line that cannot be used (an unknown option, an option without
// its value, outputs that do not fit the inputs): the run ends before
// anything is converted. The text is the reason.
struct CommandLineRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How an option is written: a hyphen and its short name ("-i"), or two
// hyphens and its long name ("--input"), in any letter case. The option is
// known by its short name.
struct OptionSpelling {
    constexpr OptionSpelling(const char* shortForm, const char* longForm = "") : shortName(shortForm), longName(longForm) {}
    std::string_view shortName;
    std::string_view longName;  // empty: the option has no long form
};

// The parsed command line of both programs. A value option takes the next
// argument as its value; its long form also takes "--name=value", whose
// value is the rest of the word as it is. The parse itself absorbs
// everything and leaves every default to the caller; what it could not use
// is kept, so that the caller can refuse it.
//
// A consumed value is looked at again in its own turn, so "-i -o out.cs"
// also sets "o". The word "--" ends the options: every later word is an
// operand. "-" is an operand (standard input or output), never an option;
// "--" is never a value.
class CommandLine {
public:
    CommandLine(int argc, const char* const* argv, std::initializer_list<OptionSpelling> valueOptions,
                std::initializer_list<OptionSpelling> switches = {});

    // True when the value option `name` (its short name, any case)
    // appeared with a value.
    bool has(std::string_view name) const;

    // The value of option `name` as typed (of its last occurrence), or
    // `fallback` when it is absent.
    std::string get(std::string_view name, std::string_view fallback) const;

    // Every value of option `name`, in the order given.
    const std::vector<ArgumentWord>& values(std::string_view name) const;

    // The value read as a signed 32-bit number: hexadecimal after a leading
    // "0x" or "0X", decimal otherwise; 0 when absent, not a number, or out
    // of the signed 32-bit range.
    std::int32_t getInt(std::string_view name) const;

    // True when the declared switch `name` (its short name, any case)
    // appeared.
    bool hasSwitch(std::string_view name) const;

    // The words that are neither options nor values, in their order: "-",
    // every word after "--", and the words that do not begin with a hyphen.
    const std::vector<ArgumentWord>& operands() const { return operands_; }

    // The words that begin with a hyphen but are no option (and no value).
    const std::vector<ArgumentWord>& unknownOptions() const { return unknown_; }

    // The value option that has no value, as typed (such as "-I"): it is
    // the last argument, or "--" follows it. Empty when there is none.
    // Parsing ends there.
    const std::string& optionWithoutValue() const { return optionWithoutValue_; }

    // A switch given a value ("--check=yes"), as typed; empty when none.
    const std::string& switchWithValue() const { return switchWithValue_; }

private:
    std::map<std::string, std::vector<ArgumentWord>, std::less<>> values_;
    std::set<std::string, std::less<>> switches_;
    std::vector<ArgumentWord> operands_;
    std::vector<ArgumentWord> unknown_;
    std::string optionWithoutValue_;
    std::string switchWithValue_;
};
