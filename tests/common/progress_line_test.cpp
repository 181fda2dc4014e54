#include "common/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

// What a terminal shows is what the line's text leaves after its carriage
// returns; the bytes are checked as written, worked out by hand.
TEST(ProgressLine, RewritesOneLineCutToTheTerminalsWidth)
{
    std::ostringstream terminal;
    {
        ProgressLine line(terminal, 20);
        line.show(1, 12, "a.cs");                     // "[1/12] a.cs": 11 characters
        line.show(2, 12, "scenes/stadium_long.cs");   // cut to 19 characters
        line.show(3, 12, "b.cs");                     // shorter: the rest is blanked, then written again
    }                                                 // cleared at the end
    EXPECT_EQ(terminal.str(), "\r[1/12] a.cs"
                              "\r[2/12] scenes/stadi"
                              "\r[3/12] b.cs" + std::string(8, ' ') + "\r[3/12] b.cs"
                              "\r" + std::string(11, ' ') + "\r");
}

TEST(ProgressLine, CountsCharactersNotBytesAndShowsNothingWithoutATerminal)
{
    std::ostringstream terminal;
    ProgressLine line(terminal, 12);
    line.show(1, 2, "\xC3\xB1" "and\xC3\xBA.cs");  // "ñandú.cs": 8 characters, 10 bytes
    EXPECT_EQ(terminal.str(), "\r[1/2] \xC3\xB1" "and\xC3\xBA");  // 11 characters
    line.clear();
    line.clear();  // once is enough
    EXPECT_EQ(terminal.str(), "\r[1/2] \xC3\xB1" "and\xC3\xBA\r" + std::string(11, ' ') + "\r");

    std::ostringstream pipe;
    ProgressLine none(pipe, 0);
    none.show(1, 2, "a.cs");
    none.clear();
    EXPECT_EQ(pipe.str(), "");
}
