// When the program's console window waits for a key before it closes.

#include "common/console_window.h"

#include <gtest/gtest.h>

TEST(ConsoleWindow, WaitsOnlyInAConsoleOfItsOwn)
{
    struct Case {
        ConsoleFacts console;
        bool waits;
    };
    const Case cases[] = {
        // Explorer: a drop or a double-click.
        {{1, true, ""}, true},
        {{1, true, "0"}, true},
        // The wine runners, or a user who wants none.
        {{1, true, "1"}, false},
        {{1, true, "yes"}, false},
        // cmd, PowerShell, a script: the shell shares the console.
        {{2, true, ""}, false},
        {{3, true, ""}, false},
        // Standard error redirected: the messages are not in the window.
        {{1, false, ""}, false},
        // No console at all (a program started without one, any other system).
        {{0, false, ""}, false},
        {{0, true, ""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waitsBeforeClosing(c.console), c.waits)
            << c.console.attachedProcesses << " processes, standard error " << (c.console.errorIsConsole ? "" : "not ")
            << "the console, KELP_NO_PAUSE '" << c.console.noPause << "'";
    }
}
