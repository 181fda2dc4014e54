#include "decompiler/game_module.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

GameModule moduleFor(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "Kelpdump");
    const CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data(), {"i", "o", "baseAddress"});
    return gameModuleFromOption(commandLine);
}

TEST(GameModule, GameIdsNumbersAndFallbacks)
{
    const struct {
        std::vector<const char*> arguments;
        std::string_view moduleName;
        std::uint32_t baseAddress;
    } cases[] = {
        {{"-baseAddress", "FIFA10"}, "FIFA10.exe", 0x009C8868},
        {{"-baseaddress", "fm13"}, "GfxCore.dll", 0x10638050},
        {{"-BASEADDRESS", "Fifa08"}, "fifa08.exe", 0x00940030},
        {{"-baseAddress", "fifa07"}, "fifa07.exe", 0x008BE030},
        {{"-baseAddress", "WC06"}, "FIFAWC06.exe", 0x008201F8},
        {{"-baseAddress", "euro08"}, "EURO08.exe", 0x008D0C30},
        {{"-baseAddress", "0x400000"}, "", 0x400000},
        {{"-baseAddress", "4194304"}, "", 0x400000},
        {{"-baseAddress", "-1"}, "", 0xFFFFFFFF},  // two's complement
        {{"-baseAddress", "0"}, "", 0},
        {{"-baseAddress", "game99"}, "", 0},
        {{"-baseAddress", "fifa10 "}, "", 0},      // not an id, not a number
        {{"-baseAddress", "0x80000000"}, "", 0},  // beyond the signed 32-bit range
        {{"-baseAddress", ""}, "", 0},
        {{"-baseAddress"}, "", 0},                // without its value
        {{"-i", "a.cs"}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const GameModule module = moduleFor(c.arguments);
        EXPECT_EQ(module.ModuleName, c.moduleName);
        EXPECT_EQ(module.BaseAddress, c.baseAddress);
    }
}

}  // namespace
