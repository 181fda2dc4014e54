// How Windows reads a file name: reserved device names, the word NUL and
// trailing dots and blanks. Pure functions of the text, so the tables run
// on every platform.

#include "common/windows_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(WindowsNames, AReservedDeviceNameIsTheLastComponentBeforeItsFirstDot)
{
    struct Case {
        std::string path;
        std::string device;  // empty: no device
    };
    const Case cases[] = {
        {"aux.cs", "aux"},
        {"AUX", "AUX"},
        {"Con.xml", "Con"},
        {"prn.tar.gz", "prn"},
        {"nul", "nul"},
        {"NUL.xml", "NUL"},
        {"CONIN$.cs", "CONIN$"},
        {"conout$", "conout$"},
        {"COM1.cs", "COM1"},
        {"com9.xml", "com9"},
        {"LPT1", "LPT1"},
        {"lpt9.cs", "lpt9"},
        // The superscript digits one, two and three (U+00B9, U+00B2, U+00B3).
        {"COM\xC2\xB9.cs", "COM\xC2\xB9"},
        {"lpt\xC2\xB2.xml", "lpt\xC2\xB2"},
        {"Com\xC2\xB3", "Com\xC2\xB3"},
        // Blanks before the dot do not count; the extension never does.
        {"aux .cs", "aux"},
        {"aux  ", "aux"},
        {"con.", "con"},
        // In any folder, either separator; a drive-relative name too.
        {"C:\\Out\\aux.xml", "aux"},
        {"scenes/COM1.cs", "COM1"},
        {"C:nul.xml", "nul"},
        // Taken as it is after \\?\.
        {"\\\\?\\C:\\Mods\\aux.cs", ""},
        // Not devices.
        {"auxiliary.cs", ""},
        {"xaux.cs", ""},
        {".aux", ""},
        {" aux.cs", ""},
        {"COM0.cs", ""},
        {"COM10.cs", ""},
        {"LPT.cs", ""},
        {"COM\xC2\xB9" "1.cs", ""},
        {"COM\xC2\xB4.cs", ""},
        {"CONIN.cs", ""},
        {"aux\\stadium.cs", ""},
        {"con/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reservedDeviceName(c.path), c.device) << c.path;
    }
}

TEST(WindowsNames, TheOutputNulIsTheWholeWordInAnyCase)
{
    const std::pair<std::string, bool> cases[] = {
        {"NUL", true}, {"nul", true}, {"NuL", true},
        {"nul.xml", false}, {"C:\\NUL", false}, {"./nul", false}, {"NUL ", false}, {"", false},
    };
    for (const auto& [word, nul] : cases) EXPECT_EQ(isNulWord(word), nul) << word;
}

TEST(WindowsNames, TrailingDotsAndBlanksAreDropped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"stadium.cs.", "stadium.cs"},
        {"stadium.cs ", "stadium.cs"},
        {"stadium.cs. . ", "stadium.cs"},
        {"stadium.cs", "stadium.cs"},
        {"stadium", "stadium"},
        {" stadium.cs", " stadium.cs"},
        {"a..b", "a..b"},
        // A name of nothing else stays.
        {".", "."},
        {"..", ".."},
        {" ", " "},
        {"", ""},
    };
    for (const auto& [name, kept] : cases) EXPECT_EQ(withoutTrailingDotsAndBlanks(name), kept) << "'" << name << "'";
}

TEST(WindowsNames, AVerbatimPathBeginsWithItsPrefix)
{
    EXPECT_TRUE(isVerbatimPath("\\\\?\\C:\\Mods\\aux.cs"));
    EXPECT_TRUE(isVerbatimPath("\\\\?\\UNC\\server\\share\\x.cs"));
    EXPECT_FALSE(isVerbatimPath("\\\\.\\C:\\x.cs"));
    EXPECT_FALSE(isVerbatimPath("\\\\server\\share\\x.cs"));
    EXPECT_FALSE(isVerbatimPath("C:\\\\?\\x.cs"));
}
