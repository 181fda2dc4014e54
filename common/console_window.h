#pragma once

#include <string>

// A console that Windows made for the program alone (Explorer starts a
// dropped-on or double-clicked program that way) closes with the program,
// before its messages can be read. Such a run ends with its summary and
// waits for a key.

// What the program can tell of its console as it starts.
struct ConsoleFacts {
    unsigned attachedProcesses = 0;  // processes attached to the program's console, itself among them; 0: no console
    bool errorIsConsole = false;     // standard error writes to that console (not redirected)
    std::string noPause;             // the environment variable KELP_NO_PAUSE; empty when unset
};

// True when the console is the program's alone and its messages show in
// it: no other process (a shell) attached, standard error not redirected,
// and KELP_NO_PAUSE neither set nor "0". Wine gives a program a console of
// its own in a terminal too; its runners set KELP_NO_PAUSE=1.
bool waitsBeforeClosing(const ConsoleFacts& console);
