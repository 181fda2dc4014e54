#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

// A file whose scene calls name the accessors `refs` one after another, so
// that each accessor prints on a CallbackAccessor line of its own.
SceneImage callsOf(SceneVersion version, std::vector<std::uint32_t> refs, const ByteBuilder& accessorNames = {},
                   std::uint32_t accessorNameCount = 0)
{
    SceneImage file;
    // The calls start at 0x100 and the names at 0x200. At 8 bytes a call, more than 32 references
    // would run into the name table.
    file.at(0, header(version, {.accessorNameCount = accessorNameCount, .accessorNameTableOffset = 0x200,
                                .sceneCallCount = static_cast<std::uint32_t>(refs.size()),
                                .sceneCallsOffset = 0x100}));
    ByteBuilder calls;
    // The first word, 1, marks a call made through an accessor rather than to a scene entry; the
    // second is the accessor reference.
    for (std::uint32_t ref : refs) calls.words({1, ref});
    file.at(0x100, calls);
    if (!accessorNames.bytes.empty()) file.at(0x200, accessorNames);
    return file;
}

// The CallbackAccessor lines of a document.
std::vector<std::string> callbackLines(const std::string& text)
{
    std::vector<std::string> found;
    // The search resumes at the end of the line just taken. On a last line without a newline, end
    // is npos: substr takes the rest and the next find ends the loop.
    for (std::size_t at = 0; (at = text.find("<CallbackAccessor>", at)) != std::string::npos;) {
        const std::size_t end = text.find('\n', at);
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

using Lines = std::vector<std::string>;

TEST(Accessors, NamesComeFromThePaddedNameTable)
{
    // Names of lengths 3, 0, 4 and 7 take 4, 4, 8 and 8 bytes.
    ByteBuilder names;
    names.str("abc").str("").zeros(3).str("abcd").zeros(3).str("abcdefg");
    ASSERT_EQ(names.size(), 24u);
    // This string lies directly behind the four counted names, so reference 4 must fail on the
    // count even though readable text follows.
    names.str("never read");
    const SceneImage file = callsOf(SceneVersion::FIFA2003, {0, 1, 2, 3, 4, kNone}, names, 4);
    EXPECT_EQ(callbackLines(file.decompile()),
              (Lines{"<CallbackAccessor>abc</CallbackAccessor>", "<CallbackAccessor></CallbackAccessor>",
                     "<CallbackAccessor>abcd</CallbackAccessor>", "<CallbackAccessor>abcdefg</CallbackAccessor>",
                     "<CallbackAccessor>ERROR_ACCESSOR_NAME_RESOLVING</CallbackAccessor>",
                     "<CallbackAccessor>NULL</CallbackAccessor>"}));
}

TEST(Accessors, EmptyNameTableResolvesNothing)
{
    // With a count of zero even reference 0 is unresolved, while kNone still prints as NULL
    // because it needs no table.
    const SceneImage file = callsOf(SceneVersion::CL0405, {0, 7, kNone});
    EXPECT_EQ(callbackLines(file.decompile()),
              (Lines{"<CallbackAccessor>ERROR_ACCESSOR_NAME_RESOLVING</CallbackAccessor>",
                     "<CallbackAccessor>ERROR_ACCESSOR_NAME_RESOLVING</CallbackAccessor>",
                     "<CallbackAccessor>NULL</CallbackAccessor>"}));
}

TEST(Accessors, NamesAreEscapedAndWhiteSpaceOnlyNamesKeepTheirBlanks)
{
    ByteBuilder names;
    // Blanks become character references only in names made up entirely of white space; the one
    // inside "a b" stays as it is.
    names.str(" ").padTo4().str("\t \n").padTo4().str("a b").padTo4().str("x<y&\"z\"").padTo4().str("\r").padTo4();
    const SceneImage file = callsOf(SceneVersion::FIFA2004, {0, 1, 2, 3, 4}, names, 5);
    EXPECT_EQ(callbackLines(file.decompile()),
              (Lines{"<CallbackAccessor>&#32;</CallbackAccessor>",
                     "<CallbackAccessor>&#9;&#32;&#10;</CallbackAccessor>",
                     "<CallbackAccessor>a b</CallbackAccessor>",
                     "<CallbackAccessor>x&lt;y&amp;&quot;z&quot;</CallbackAccessor>",
                     "<CallbackAccessor>&#13;</CallbackAccessor>"}));
}

TEST(Accessors, Fifa06AccessorsAreSignedNumbersWithAddressComments)
{
    // The address is the module's plus 4 times the reference, in 32 bits: 0x9C8868 + 3 * 4 =
    // 0x9C8874, and 0xFFFFFFF0 + 8 * 4 wraps to 0x10. A zero module address or a null reference
    // gives no comment; an empty module name leaves just the address.
    const struct {
        GameModule module;
        std::uint32_t ref;
        std::string_view line;
    } cases[] = {
        {{}, 17, "<CallbackAccessor>17</CallbackAccessor>"},
        {{}, 0xFFFFFFFE, "<CallbackAccessor>-2</CallbackAccessor>"},
        {{"FIFA10.exe", 0x009C8868}, 3, "<CallbackAccessor>3</CallbackAccessor> <!-- FIFA10.exe @9C8874 -->"},
        {{"FIFA10.exe", 0x009C8868}, 5, "<CallbackAccessor>5</CallbackAccessor> <!-- FIFA10.exe @9C887C -->"},
        {{"", 0x400000}, 1, "<CallbackAccessor>1</CallbackAccessor> <!-- @400004 -->"},
        {{"", 0x1000}, 3, "<CallbackAccessor>3</CallbackAccessor> <!-- @100C -->"},
        {{"", 0xFFFFFFF0}, 8, "<CallbackAccessor>8</CallbackAccessor> <!-- @10 -->"},  // wraps around
        {{"FIFA10.exe", 0x009C8868}, kNone, "<CallbackAccessor>NULL</CallbackAccessor>"},
        {{"FIFA10.exe", 0}, 3, "<CallbackAccessor>3</CallbackAccessor>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(callbackLines(callsOf(SceneVersion::FIFA06, {c.ref}).decompile(c.module)), Lines{std::string(c.line)});
    }
}

TEST(Accessors, OnlyFifa06AccessorsGetAddressComments)
{
    const SceneImage file = callsOf(SceneVersion::FIFA2005, {0}, ByteBuilder().str("ONFRAME"), 1);
    EXPECT_EQ(callbackLines(file.decompile({"FIFA10.exe", 0x009C8868})),
              Lines{"<CallbackAccessor>ONFRAME</CallbackAccessor>"});
}

}  // namespace
