#pragma once

#include <string>
#include <vector>

// A finding about one input that does not stop its conversion: the reading
// departed from the text (an unknown name, a number that does not read
// whole), or the file is not what it claims (it ends early). The run prints
// each one as "<program>: <input><location>: warning: <message>".
struct Warning {
    std::string location;  // empty, or a position in the input such as ":12:13" (line and column)
    std::string message;   // without the "warning: " prefix
};

// The warnings of one file's conversion, in the order they were found.
using Warnings = std::vector<Warning>;
