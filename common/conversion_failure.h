#pragma once

#include <stdexcept>
#include <string>

// Raised by a converter when one file cannot be converted. The run reports
// it as "<program>: <input path><location>: <reason>" and goes on with the
// next file. `location` is empty or a position inside the input such as
// ":12:7" (line and column).
struct ConversionFailure : std::runtime_error {
    explicit ConversionFailure(const std::string& reason, std::string where = {})
        : std::runtime_error(reason), location(std::move(where)) {}
    std::string location;
};
