/*
 * Decides from the console facts whether the run must wait for a key.
 */
#include "common/console_window.h"

bool waitsBeforeClosing(const ConsoleFacts& console)
{
    const bool pauseTurnedOff = !console.noPause.empty() && console.noPause != "0";
    return console.attachedProcesses == 1 && console.errorIsConsole && !pauseTurnedOff;
}
