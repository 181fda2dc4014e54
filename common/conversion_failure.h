#pragma once

#include <filesystem>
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

// Raised when an output file that exists is left as it is because its
// bytes differ from the new output and the conversion was asked to keep
// such a file (ConversionOptions::keepDifferingOutput). The run words the
// reason in its program's terms.
struct ExistingOutputKept : ConversionFailure {
    explicit ExistingOutputKept(std::filesystem::path existing)
        : ConversionFailure("the existing output differs from the new one; not replaced; -force replaces it"),
          output(std::move(existing)) {}
    std::filesystem::path output;
};
