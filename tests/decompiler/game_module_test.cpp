/*
 * Checks how the -baseAddress option turns into a module name, a base address and a list of
 * warnings, and when a chosen module is reported as having no effect. Rows of the first table pass
 * through moduleFor, which builds a CommandLine and hands it to gameModuleFromOption. The second
 * table builds its GameModule values directly, since that warning takes just the module and
 * whether a FIFA06 scene was seen.
 */
#include "decompiler/game_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GameModuleOption moduleFor(std::vector<const char*> arguments)
{
    // CommandLine gets the list in the shape of main's argv, with the program name at index 0, so
    // a row holds only what follows it: {"-i", "a.cs"} becomes three arguments. The vector is a
    // copy, which leaves the table row unchanged.
    arguments.insert(arguments.begin(), "Kelpdump");
    const CommandLine commandLine(static_cast<int>(arguments.size()), arguments.data(), {"i", "o", "baseAddress"});
    return gameModuleFromOption(commandLine);
}

using Texts = std::vector<std::string>;

// An empty name with address 0 is the result both for an explicit 0 and for refused text, so only
// the warnings tell those rows apart.
TEST(GameModule, GameIdsNumbersAndFallbacks)
{
    const struct {
        std::vector<const char*> arguments;
        std::string_view moduleName;
        // The address is unsigned although the accepted range is signed: -7 becomes 0xFFFFFFF9,
        // while 0x80000000, one above 2147483647, is refused and gives 0.
        std::uint32_t baseAddress;
        Texts warnings;
    } cases[] = {
        {{"-baseAddress", "FIFA10"}, "FIFA10.exe", 0x009C8868, {}},
        {{"-baseaddress", "fm13"}, "GfxCore.dll", 0x10638050, {}},
        {{"-BASEADDRESS", "Fifa08"}, "fifa08.exe", 0x00940030, {}},
        {{"-baseAddress", "fifa07"}, "fifa07.exe", 0x008BE030, {}},
        {{"-baseAddress", "WC06"}, "FIFAWC06.exe", 0x008201F8, {}},
        {{"-baseAddress", "euro08"}, "EURO08.exe", 0x008D0C30, {}},
        {{"-baseAddress", "0x400000"}, "", 0x400000, {}},
        {{"-baseAddress", "0X1f"}, "", 31, {}},
        {{"-baseAddress", "4194304"}, "", 0x400000, {}},
        {{"-baseAddress", "-1"}, "", 0xFFFFFFFF, {}},  // two's complement
        {{"-baseAddress", "2147483647"}, "", 0x7FFFFFFF, {}},
        {{"-baseAddress", "0"}, "", 0, {}},  // the explicit "no comments"
        {{"-baseAddress", "0x0"}, "", 0, {}},
        {{"-baseAddress", "game99"},
         "",
         0,
         {"-baseAddress game99 is neither a game id nor a number; no address comments"}},
        {{"-baseAddress", "fifa11"},
         "",
         0,
         {"-baseAddress fifa11 is neither a game id nor a number; no address comments (did you mean fifa10?)"}},
        {{"-baseAddress", "Euro80"},
         "",
         0,
         {"-baseAddress Euro80 is neither a game id nor a number; no address comments (did you mean euro08?)"}},
        {{"-baseAddress", "fifa10 "},  // not an id, not a number
         "",
         0,
         {"-baseAddress fifa10  is neither a game id nor a number; no address comments (did you mean fifa10?)"}},
        {{"-baseAddress", "12abc"}, "", 12, {"-baseAddress 12abc is read as 12"}},
        {{"-baseAddress", "0x1Fzz"}, "", 31, {"-baseAddress 0x1Fzz is read as 31"}},
        {{"-baseAddress", "-7 "}, "", 0xFFFFFFF9, {"-baseAddress -7  is read as -7"}},
        {{"-baseAddress", "0x80000000"},  // beyond the signed 32-bit range
         "",
         0,
         {"-baseAddress 0x80000000 is outside the signed 32-bit range; no address comments"}},
        {{"-baseAddress", "-2147483649"},
         "",
         0,
         {"-baseAddress -2147483649 is outside the signed 32-bit range; no address comments"}},
        {{"-baseAddress", "99999999999999999999"},  // beyond 64 bits too
         "",
         0,
         {"-baseAddress 99999999999999999999 is outside the signed 32-bit range; no address comments"}},
        {{"-baseAddress", ""}, "", 0, {"-baseAddress  is neither a game id nor a number; no address comments"}},
        {{"-baseAddress"}, "", 0, {}},  // without its value: refused before the run
        {{"-i", "a.cs"}, "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const GameModuleOption option = moduleFor(c.arguments);
        EXPECT_EQ(option.module.ModuleName, c.moduleName);
        EXPECT_EQ(option.module.BaseAddress, c.baseAddress);
        // The whole list is compared, so a row with {} also fails on an unexpected warning.
        EXPECT_EQ(option.warnings, c.warnings);
    }
}

// The address decides, not the name: 0x400000 without a module name still warns, while address 0
// stays silent with or without a FIFA06 scene.
TEST(GameModule, AModuleWithoutAFifa06SceneWarnsAtTheEnd)
{
    const Texts noEffect = {"-baseAddress has no effect: no scene of this run is FIFA06"};
    const struct {
        GameModule module;
        bool anyFifa06Scene;
        Texts warnings;
    } cases[] = {
        {{"FIFA10.exe", 0x009C8868}, false, noEffect},
        {{"", 0x400000}, false, noEffect},
        {{"FIFA10.exe", 0x009C8868}, true, {}},
        {{"", 0}, false, {}},  // no comments asked for
        {{"", 0}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module.BaseAddress);
        // The address alone does not identify a row, as 0x009C8868 and 0 each occur twice with
        // different flags.
        SCOPED_TRACE(c.anyFifa06Scene);
        EXPECT_EQ(unusedGameModuleWarnings(c.module, c.anyFifa06Scene), c.warnings);
    }
}

}  // namespace
