#include "decompiler/text_sink.h"
#include "decompiler/xml_escape.h"
#include "scene_image.h"

#include <gtest/gtest.h>

namespace {

// Takes the escaping function as a parameter so that both variants run through the same steps;
// finish() must come before takeText().
template <typename Put>
std::string written(Put put, std::string_view text)
{
    TextSink sink(1 << 20);
    put(sink, text);
    sink.finish();
    return sink.takeText();
}

TEST(XmlEscape, MarkupCharactersAndLineBreaksBecomeReferences)
{
    const struct {
        std::string_view raw;
        std::string_view escaped;
    } cases[] = {
        {"", ""},
        {"plain name_%d", "plain name_%d"},
        {"a&b", "a&amp;b"},
        {"<tag>", "&lt;tag&gt;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"'single'", "'single'"},
        {"\t\n\r", "&#9;&#10;&#13;"},
        {"  ", "  "},
        {"\xC3\xA9\x80\xFF\x01", "\xC3\xA9\x80\xFF\x01"},  // other bytes as they are
        {"&&", "&amp;&amp;"},
        // Long texts are looked at sixteen or eight bytes at a time: a byte
        // to escape is found in every such piece, the last overlapping one
        // included, and each of the four bytes one bit from another
        // (! ' ; ? beside " & < >) goes out as it is.
        {"0123456789abcdefghijklmnopqrstuvwxyz_<", "0123456789abcdefghijklmnopqrstuvwxyz_&lt;"},
        {"0123456789abcdefghijklmnop\tqrstuvwxyz", "0123456789abcdefghijklmnop&#9;qrstuvwxyz"},
        {"0123456789abcdef\"", "0123456789abcdef&quot;"},
        {"012345678>", "012345678&gt;"},
        {"01234567890123456789\x80", "01234567890123456789\x80"},
        {"!'$;?=.!'$;?=.!'$;?=.", "!'$;?=.!'$;?=.!'$;?=."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(written(putEscaped, c.raw), c.escaped);
        // The two functions agree as soon as a text holds something other than white space. Texts
        // that are empty or blank are left out here: two spaces stay as they are in putEscaped()
        // but become references in an accessor name.
        if (c.raw.find_first_not_of(" \t\n\r") != std::string_view::npos) {
            EXPECT_EQ(written(putEscapedAccessorName, c.raw), c.escaped);
        }
    }
}

// Plain means bytes from 0x20 to 0x7F except & < > and the double quote. A false answer doesn't
// mean that escaping would change the text: bytes from 0x80 up are not plain, yet putEscaped()
// writes them unchanged.
TEST(XmlEscape, PlainTextIsPrintableAsciiWithoutMarkup)
{
    // The false cases put the offending byte last, at lengths such as 8, 9, 17 and 37, so that a
    // scan working on several bytes at once has to get both full pieces and the remainder right.
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {" ", true},
        {"~ !#$%'()*+,-./0123456789:;=?@AZ[\\]^_`az{|}\x7F", true},
        {"0123456789abcdefghijklmnopqrstuvwxyz", true},
        {"&", false},
        {"abcdefg<", false},
        {"abcdefgh>", false},
        {"0123456789abcdef\"", false},
        {"0123456789abcdefghijklmnopqrstuvwxyz\n", false},
        {"\x1F", false},
        {"0123456789abc\xC3\xA9", false},
    };
    for (const auto& [text, plain] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(isPlainText(text), plain);
    }
}

// Accessor names are printed as element text, where XML readers may drop content that is nothing
// but blanks. A space therefore becomes a reference when the whole name is white space, and stays
// a space as soon as another character is present, even at the start as in " a".
TEST(XmlEscape, WhiteSpaceOnlyAccessorNamesKeepTheirBlanks)
{
    const struct {
        std::string_view raw;
        std::string_view escaped;
    } cases[] = {
        {" ", "&#32;"},
        {"  ", "&#32;&#32;"},
        {" \t", "&#32;&#9;"},
        {"\r\n ", "&#13;&#10;&#32;"},
        {"a b", "a b"},
        {" a", " a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(written(putEscapedAccessorName, c.raw), c.escaped);
    }
}

TEST(XmlEscape, EveryStringFromTheFileIsEscaped)
{
    // FIFA2005: one entry with a texture block, a model block with a layer
    // option and a variable; a debug entry and a scene call naming the entry.
    SceneImage file;
    // The header and records sit below 0x400, the strings from 0x400 on in steps of 8 bytes, and
    // the accessor name at 0x600. Each string must fit its step with its terminator; the longest,
    // the texture's name pattern, takes 5 bytes.
    file.at(0, header(SceneVersion::FIFA2005, {.accessorNameCount = 1, .accessorNameTableOffset = 0x600,
                                               .sceneEntryCount = 1, .sceneEntriesOffset = 0x100,
                                               .debugEntryCount = 1, .debugEntriesOffset = 0x380,
                                               .sceneCallCount = 1, .sceneCallsOffset = 0x3A0}));
    file.at(0x100, entry(SceneVersion::FIFA2005, {.nameOffset = 0x400, .poolNameOffset = 0x408, .texBlockCount = 1,
                                                  .texBlocksOffset = 0x200, .modelBlockCount = 1,
                                                  .modelBlocksOffset = 0x280}));
    file.at(0x200, ByteBuilder().words({1, 0x220, 1, 0x230, 0x410, 0}));
    file.at(0x220, ByteBuilder().words({0x418, 0, 0}));
    // The tag's bytes are reversed in the file, so the output begins with the < that is stored
    // last. Tags can hold markup characters like any other string and are escaped after being
    // turned round.
    file.at(0x230, ByteBuilder().str("\">&<", false).words({0, 0, 0, 0}));  // tag <&>"
    file.at(0x280, modelBlock(SceneVersion::FIFA2005, {.nameFormatOffset = 0x420, .layerOptionCount = 1,
                                                       .layerOptionsOffset = 0x300, .variableCount = 1,
                                                       .variablesOffset = 0x310}));
    // Name offset first, then accessor index 0. The assignment, the variable and the debug entry
    // use index 0 too, which is why A&amp; appears four times below.
    file.at(0x300, ByteBuilder().words({0x428, 0, 0}));
    file.at(0x310, ByteBuilder().words({0x430, 0}));
    // The variable, layer and type name offsets, the accessor index, and a closing word that must
    // be present.
    file.at(0x380, ByteBuilder().words({0x438, 0x440, 0x448, 0, 0x13579BDF}));
    // A call stores no text of its own. It refers to entry 0, and that entry's name is looked up
    // and escaped again when the call is printed.
    file.at(0x3A0, ByteBuilder().words({0, 0}));
    file.text(0x400, "a&b").text(0x408, "<p>").text(0x410, "t\"1").text(0x418, "f\t%d").text(0x420, "m\n");
    file.text(0x428, "x>y").text(0x430, "v&").text(0x438, "d\r").text(0x440, "L<").text(0x448, "\"q\"");
    file.text(0x600, "A&");
    // Scene calls are printed before debug entries, although the header and this file have them
    // the other way round.
    EXPECT_EQ(file.decompile(),
              document("    <Layout Type=\"FIFA2005\" NumRenderSlots=\"0\" Version=\"1.2\"></Layout>",
                       lines({
                           "    <SceneEntries>",
                           "        <SceneEntry Name=\"a&amp;b\" PoolName=\"&lt;p&gt;\" ObjectId=\"0\" RenderSlot=\"0\">",
                           "            <TexBlocks>",
                           "                <TexBlock Name=\"t&quot;1\">",
                           "                    <Textures>",
                           "                        <Texture NameFormat=\"f&#9;%d\"></Texture>",
                           "                    </Textures>",
                           "                    <TextureAssignments>",
                           "                        <TextureAssignment TargetTag=\"&lt;&amp;&gt;&quot;\">",
                           "                            <SourceTagAccessor>A&amp;</SourceTagAccessor>",
                           "                        </TextureAssignment>",
                           "                    </TextureAssignments>",
                           "                </TexBlock>",
                           "            </TexBlocks>",
                           "            <ModelBlocks>",
                           "                <ModelBlock NameFormat=\"m&#10;\" RenderSlot=\"0\" Order=\"0\" LevelOfDetail=\"0\">",
                           "                    <LayerOptions>",
                           "                        <LayerOption LayerName=\"x&gt;y\">",
                           "                            <LayerStateAccessor>A&amp;</LayerStateAccessor>",
                           "                        </LayerOption>",
                           "                    </LayerOptions>",
                           "                    <Variables>",
                           "                        <Variable Name=\"v&amp;\">",
                           "                            <ValueAccessor>A&amp;</ValueAccessor>",
                           "                        </Variable>",
                           "                    </Variables>",
                           "                </ModelBlock>",
                           "            </ModelBlocks>",
                           "        </SceneEntry>",
                           "    </SceneEntries>",
                           "    <SceneCalls>",
                           "        <SceneCall TargetEntry=\"a&amp;b\"></SceneCall>",
                           "    </SceneCalls>",
                           "    <DebugEntries>",
                           "        <DebugEntry VarName=\"d&#13;\" LayerName=\"L&lt;\" VarType=\"&quot;q&quot;\">",
                           "            <ValueAccessor>A&amp;</ValueAccessor>",
                           "        </DebugEntry>",
                           "    </DebugEntries>",
                       })));
}

}  // namespace

// Asks whether a text is valid UTF-8 made of characters XML 1.0 permits. That is a different
// question from listingField(): 0x7F is allowed here but escaped in a listing.
TEST(XmlEscape, TellsTextsThatXmlAllowsAsTheyAre)
{
    // Overlong forms are refused even though they would decode to a harmless character: C0 AF, E0
    // 80 AF and F0 80 80 AF would each give 0x2F, a slash. ED A0 80 would give the surrogate
    // U+D800, and F4 90 80 80 would give 0x110000, one past the last code point. U+FFFE and U+FFFF
    // are well-formed UTF-8 but not XML characters.
    const struct {
        std::string_view text;
        bool allowed;
    } cases[] = {
        {"", true},
        {"plain words\t\n\r", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBD", true},  // é, €, an emoji, U+10FFFD
        {"\x7F", true},
        {"caf\xE9", false},                 // Latin-1
        {"\x01", false},                    // a control character
        {"\x1F", false},
        {"\xC3", false},                    // a sequence cut short
        {"\xE2\x82", false},
        {"\x80", false},                    // a continuation byte alone
        {"\xC0\xAF", false},                // overlong
        {"\xE0\x80\xAF", false},
        {"\xF0\x80\x80\xAF", false},
        {"\xED\xA0\x80", false},            // a surrogate half
        {"\xEF\xBF\xBE", false},            // U+FFFE
        {"\xEF\xBF\xBF", false},            // U+FFFF
        {"\xF4\x90\x80\x80", false},        // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isXmlText(c.text), c.allowed) << testing::PrintToString(std::string(c.text));

    // Text that XML doesn't allow is not refused by the escaping functions; the sink counts it, so
    // a caller can ask afterwards.
    TextSink sink(1 << 20);
    putEscaped(sink, "caf\xE9");
    putEscaped(sink, "fine");
    putEscapedAccessorName(sink, "\x02");
    // Counted per text and through both functions: the Latin-1 word and the control character make
    // 2, and "fine" adds nothing.
    EXPECT_EQ(sink.textsNotXml(), 2u);
}
