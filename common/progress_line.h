#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

// The line on a terminal that tells which file of a run is being converted
// ("[137/2000] scenes/s137.cs"), rewritten in place and cut to the
// terminal's width so that it never wraps. It is cleared before any other
// line is printed, and at the end.
class ProgressLine {
public:
    // `columns` is the terminal's width; 0 shows nothing at all.
    ProgressLine(std::ostream& terminal, unsigned columns) : terminal_(terminal), columns_(columns) {}
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(std::size_t number, std::size_t total, std::string_view name);
    void clear();

private:
    std::ostream& terminal_;
    unsigned columns_;
    std::size_t shownWidth_ = 0;  // characters on the line now
};
