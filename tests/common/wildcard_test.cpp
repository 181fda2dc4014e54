// The program's own wildcard matcher, judged on the long name alone.

#include "common/wildcard.h"

#include <gtest/gtest.h>

#include <string>

TEST(Wildcard, MatchesTheWholeLongName)
{
    struct Case {
        std::string pattern, name;
        bool matches;
    };
    const Case cases[] = {
        {"*.cs", "stadium.cs", true},
        {"*.cs", ".cs", true},
        {"*.cs", "stadium.cs.bak", false},
        {"*.xml", "stadium.xml~", false},
        {"*.xml", "stadium.xml", true},
        {"stad*.cs", "stadium.cs", true},
        {"stad*.cs", "stad.cs", true},
        {"stad*.cs", "xstadium.cs", false},
        {"*", "anything at all", true},
        {"*", "", true},
        {"**.cs", "a.cs", true},
        {"*a*b*", "xxaxxbxx", true},
        {"*a*b*", "xxbxxaxx", false},
        {"*.*", "stadium", false},
        {"*s*s", "stadiums", true},
        {"a*a", "a", false},
        {"a*a", "aa", true},
        {"*ab", "aab", true},
        // ? is one character, not a byte, and exactly one.
        {"kit?.cs", "kits.cs", true},
        {"kit?.cs", "kit.cs", false},
        {"kit?.cs", "kitss.cs", false},
        {"?.cs", "\xC3\xB1.cs", true},
        {"?.cs", "\xE6\x97\xA5.cs", true},
        {"?.cs", "\xF0\x9F\x8F\x9F.cs", true},
        {"??.cs", "\xC3\xB1.cs", false},
        // Letter case is ignored for ASCII and Latin-1, as Windows does.
        {"*.CS", "stadium.cs", true},
        {"STAD*", "stadium.cs", true},
        {"\xC3\x91" "and\xC3\x9A.cs", "\xC3\xB1" "and\xC3\xBA.cs", true},  // ÑANDÚ, ñandú
        {"\xC3\x97.cs", "\xC3\xB7.cs", false},                           // × is not ÷
        {"\xC3\x9F.cs", "\xC3\xBF.cs", false},                           // ß is not ÿ
        // [ and ; are ordinary characters.
        {"[ab].cs", "[ab].cs", true},
        {"[ab].cs", "a.cs", false},
        {"a;b*.cs", "a;b1.cs", true},
        {"a;b*.cs", "a.cs", false},
        // A byte outside UTF-8 is a character of its own.
        {"?.cs", "\xFF.cs", true},
        {"\xFF.cs", "\xFF.cs", true},
        {"\xFE.cs", "\xFF.cs", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.matches) << "'" << c.pattern << "' against '" << c.name << "'";
    }
}

TEST(Wildcard, IsAStarOrAQuestionMark)
{
    const std::pair<std::string, bool> cases[] = {
        {"*.cs", true}, {"kit?.cs", true}, {"*", true}, {"stadium.cs", false}, {"[a].cs", false}, {"a;b", false}, {"", false},
    };
    for (const auto& [name, wildcard] : cases) EXPECT_EQ(hasWildcard(name), wildcard) << name;
}
