#include "decompiler/game_module.h"

#include "common/ascii.h"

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

}  // namespace

GameModule gameModuleFromOption(const CommandLine& commandLine)
{
    if (!commandLine.has("baseAddress")) return {};
    const std::string gameId = toLower(commandLine.get("baseAddress", ""));
    for (const GameProfile& profile : kGameProfiles) {
        if (gameId == profile.gameId) return {std::string(profile.moduleName), profile.baseAddress};
    }
    return {"", static_cast<std::uint32_t>(commandLine.getInt("baseAddress"))};
}
