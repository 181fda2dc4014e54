#include "decompiler/game_module.h"

#include "common/ascii.h"
#include "common/near_miss.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace {

struct GameProfile {
    std::string_view gameId;
    std::string_view moduleName;
    std::uint32_t baseAddress;
};

constexpr GameProfile kGameProfiles[] = {
    {"fm13", "GfxCore.dll", 0x10638050},
    {"fifa10", "FIFA10.exe", 0x009C8868},
    {"fifa08", "fifa08.exe", 0x00940030},
    {"fifa07", "fifa07.exe", 0x008BE030},
    {"wc06", "FIFAWC06.exe", 0x008201F8},
    {"euro08", "EURO08.exe", 0x008D0C30},
};

constexpr std::string_view kOption = "baseAddress";
constexpr std::string_view kOptionInMessages = "-baseAddress";

// How much of an option's text the number reading takes, read the same way
// (hexadecimal after a leading "0x" or "0X", decimal otherwise): nothing,
// all of it, or a start followed by other text; and whether the number is
// beyond the signed 32-bit range.
struct NumberExtent {
    bool number = false;      // a number begins the text
    bool wholeText = false;   // and nothing follows it
    bool outOfRange = false;  // beyond the signed 32-bit range
    long long value = 0;
};

NumberExtent numberExtent(const std::string& text)
{
    const bool hexadecimal = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, hexadecimal ? 16 : 10);
    if (end == start) return {};
    const bool outOfRange = errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
                            value > std::numeric_limits<std::int32_t>::max();
    return {true, *end == '\0', outOfRange, value};
}

// `option` is the option and its value as typed.
std::string neitherIdNorNumber(const std::string& option, const std::string& text)
{
    std::vector<std::string_view> gameIds;
    for (const GameProfile& profile : kGameProfiles) gameIds.push_back(profile.gameId);
    std::string warning = option + " is neither a game id nor a number; no address comments";
    if (const std::optional<std::string_view> hint = nearMiss(text, gameIds)) {
        warning += " (did you mean " + std::string(*hint) + "?)";
    }
    return warning;
}

// The warning about the text of a value that is not a game id, if any.
std::vector<std::string> numberWarnings(const std::string& text)
{
    const NumberExtent extent = numberExtent(text);
    const std::string option = std::string(kOptionInMessages) + " " + text;
    if (!extent.number) return {neitherIdNorNumber(option, text)};
    if (extent.outOfRange) return {option + " is outside the signed 32-bit range; no address comments"};
    if (!extent.wholeText) return {option + " is read as " + std::to_string(extent.value)};
    return {};
}

}  // namespace

GameModuleOption gameModuleFromOption(const CommandLine& commandLine)
{
    if (!commandLine.has(kOption)) return {};
    const std::string text = commandLine.get(kOption, "");
    const std::string gameId = toLower(text);
    for (const GameProfile& profile : kGameProfiles) {
        if (gameId == profile.gameId) return {{std::string(profile.moduleName), profile.baseAddress}, {}};
    }
    return {{"", static_cast<std::uint32_t>(commandLine.getInt(kOption))}, numberWarnings(text)};
}

std::vector<std::string> unusedGameModuleWarnings(const GameModule& module, bool anyFifa06Scene)
{
    if (module.BaseAddress == 0 || anyFifa06Scene) return {};
    return {std::string(kOptionInMessages) + " has no effect: no scene of this run is FIFA06"};
}
