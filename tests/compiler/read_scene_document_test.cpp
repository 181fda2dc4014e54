/*
 * Checks how a scene document in XML becomes a LoadedScene: its version, the words, texts and
 * lists of its model, and the refusals raised as ConversionFailure with a place in the text. Many
 * tests build a small document as a string, pass it through read or readEntry, which drop the
 * warnings, and compare the model field by field. Words are compared as 32-bit patterns, so
 * negative numbers and floats appear in hexadecimal. The last part reads documents from standard
 * input, for which StandardInputFrom swaps file descriptor 0 and readFromStandardInput gathers the
 * warnings or the failure as lines.
 */
#include "compiler/read_scene_document.h"

#include "byte_builder.h"
#include "common/conversion_failure.h"
#include "failure_reason.h"
#include "platform_differences.h"
#include "scene_calls.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include "pipe_feeder.h"
#endif

namespace {

// The accessor texts of records of one accessor (that of `AccessorField`),
// in order.
template <auto AccessorField>
std::vector<std::string_view> accessorsOf(const List<RecordValues<decltype(AccessorField)>>& records)
{
    // The views own no characters, so the records, and the scene that holds them, must outlive the
    // returned vector. An item without text adds an empty view, so positions in the result match
    // positions in the list.
    std::vector<std::string_view> texts;
    for (const auto& record : records) texts.push_back(record[AccessorField].text());
    return texts;
}

constexpr auto kArgumentAccessor = FormatArgumentField::FormatArgumentAccessor;

// Reads a document held in memory. Callers use the result without a null check, since a refused
// document is reported by an exception.
std::unique_ptr<LoadedScene> read(std::string_view xml)
{
    // The warnings end with this call, so a test that cares about them calls readSceneDocument
    // itself, as ReadsIntegersOfAnyLengthAlike does.
    Warnings warnings;
    return readSceneDocument(xml, warnings);
}

// A document of `type` with one scene entry whose inside is `entryBody`.
std::unique_ptr<LoadedScene> readEntry(std::string_view type, std::string_view entryAttributes,
                                       std::string_view entryBody = "")
{
    // Both arguments go into the markup as they stand, so quotes, escapes and end tags are up to
    // the caller. The joined string is a temporary that is gone after this statement, while
    // callers read texts from the scene later, so those texts must not be views of the document
    // passed in.
    auto scene = read("<SceneFile><Layout Type=\"" + std::string(type) + "\"/><SceneEntries><SceneEntry " +
                      std::string(entryAttributes) + ">" + std::string(entryBody) +
                      "</SceneEntry></SceneEntries></SceneFile>");
    // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and
    // do not compile in a function that returns one.
    EXPECT_EQ(scene->model.SceneEntries.size(), 1u);
    return scene;
}

// A document with nothing but a layout is accepted, so the names are tried without entries.
// Spellings that differ in letter case alone, such as FIFA06 and fifa06, must give the same
// enumerator.
TEST(ReadSceneDocument, RecognisesVersionNamesInAnyLetterCase)
{
    const std::pair<std::string_view, SceneVersion> cases[] = {
        {"FIFA2003", SceneVersion::FIFA2003}, {"fifa2004", SceneVersion::FIFA2004},
        {"Fifa2005", SceneVersion::FIFA2005}, {"cL0405", SceneVersion::CL0405},
        {"FIFA06", SceneVersion::FIFA06},     {"fifa06", SceneVersion::FIFA06},
    };
    for (const auto& [type, version] : cases) {
        SCOPED_TRACE(std::string(type));
        EXPECT_EQ(read("<SceneFile><Layout Type=\"" + std::string(type) + "\"/></SceneFile>")->version, version);
    }
}

// A document that names no layout is refused: there is nothing to compile
// it to. The reason says why, at the place of the name that is missing or
// wrong, with the layout that a near miss stands for.
TEST(ReadSceneDocument, RefusesDocumentsWithoutALayout)
{
    constexpr std::string_view kLayouts = "FIFA2003, FIFA2004, FIFA2005, CL0405, FIFA06";
    // Columns count from 1: the root tag takes 11, so the Layout element stands at 12 and its
    // first attribute at 20. A wrong Type is placed at the attribute, a missing one at the Layout
    // element, and a missing Layout at the root. Blanks around a name are not trimmed, so they
    // cause a refusal, but the name is near enough to earn a hint, as is a letter O typed for a
    // zero.
    const std::pair<std::string_view, std::string> cases[] = {
        {R"(<SceneFile><Layout Type="UNKNOWN" NumRenderSlots="4"/></SceneFile>)",
         ":1:20: no scene layout: Type \"UNKNOWN\" is not one of " + std::string(kLayouts)},
        {R"(<SceneFile><Layout Type="FIFA2O05"/></SceneFile>)",
         ":1:20: no scene layout: Type \"FIFA2O05\" is not one of " + std::string(kLayouts) + "; did you mean FIFA2005?"},
        {R"(<SceneFile><Layout Type=" fifa06"/></SceneFile>)",
         ":1:20: no scene layout: Type \" fifa06\" is not one of " + std::string(kLayouts) + "; did you mean FIFA06?"},
        {R"(<SceneFile><Layout Type="fifa06 "/></SceneFile>)",
         ":1:20: no scene layout: Type \"fifa06 \" is not one of " + std::string(kLayouts) + "; did you mean FIFA06?"},
        {R"(<SceneFile><Layout Type=""/></SceneFile>)",
         ":1:20: no scene layout: Type \"\" is not one of " + std::string(kLayouts)},
        {"<SceneFile>\n  <Layout NumRenderSlots=\"4\"/>\n</SceneFile>", ":2:3: no scene layout: <Layout> has no Type"},
        {R"(<SceneFile><Layout type="FIFA2005"/></SceneFile>)",
         ":1:12: no scene layout: <Layout> has no Type; did you mean Type instead of type?"},
        {"<SceneFile/>", ":1:1: no scene layout: <SceneFile> has no <Layout>"},
        {R"(<SceneFile><Layuot Type="FIFA2005"/></SceneFile>)",
         ":1:1: no scene layout: <SceneFile> has no <Layout>; did you mean <Layout> instead of <Layuot>?"},
        {R"(<Other><Layout Type="FIFA06"/></Other>)", ":1:1: no scene layout: the root element is <Other>, not <SceneFile>"},
    };
    for (const auto& [document, failure] : cases) {
        SCOPED_TRACE(std::string(document));
        try {
            read(document);
            // Reached only when the document was accepted. An exception of another type passes the
            // handler by and fails the test through GoogleTest.
            ADD_FAILURE() << "read";
        } catch (const ConversionFailure& refused) {
            // The location begins with a colon, as a document from memory has no file name to put
            // before it.
            EXPECT_EQ(refused.location + ": " + refused.what(), failure);
        }
    }
}

// Numbers are read leniently: leading blanks are skipped, a 0x prefix selects base 16, also after
// a minus sign, and reading stops at the first character that does not fit, so 12abc gives 12.
TEST(ReadSceneDocument, ReadsIntegerAttributes)
{
    const auto scene = readEntry("FIFA2004", R"(ObjectId="-5" RenderSlot=" 0x10")",
                                 R"(<ModelBlocks><ModelBlock RenderSlot="12abc" Order="4294967296" LevelOfDetail="-0x10"/></ModelBlocks>)");
    const SceneEntry& entry = scene->model.SceneEntries[0];
    // A negative number is stored in two's complement: -5 becomes 2^32 - 5 = 4294967291, which is
    // 0xFFFFFFFB.
    EXPECT_EQ(entry.fields.word(EntryField::ObjectId), 0xFFFFFFFBu);
    EXPECT_EQ(entry.fields.word(EntryField::RenderSlot), 16u);
    ASSERT_EQ(entry.ModelBlocks.size(), 1u);
    const RecordValues<ModelBlockField>& block = entry.ModelBlocks[0].fields;
    EXPECT_EQ(block.word(ModelBlockField::RenderSlot), 12u);
    // A value beyond 32 bits is clamped, not wrapped: 4294967296 would wrap to 0, but is held at
    // the largest unsigned word.
    EXPECT_EQ(block.word(ModelBlockField::Order), 4294967295u);
    EXPECT_EQ(block.word(ModelBlockField::LevelOfDetail), 0xFFFFFFF0u);
    // On the negative side the clamp is the smallest signed value, -2147483648, whose word is
    // 0x80000000. NumRenderSlots is a plain member of the model and not a field of a record, but
    // follows the same rule.
    EXPECT_EQ(read(R"(<SceneFile><Layout Type="FIFA06" NumRenderSlots="-99999999999"/></SceneFile>)")->model.NumRenderSlots,
              0x80000000u);
}

// An integer is read alike whether it is a few plain digits or more: the
// value and whether the reading warns.
TEST(ReadSceneDocument, ReadsIntegersOfAnyLengthAlike)
{
    // The lengths lie on both sides of nine digits, the longest run of digits that is sure to fit
    // 32 bits: 999999999 does, while ten digits may exceed 4294967295. A leading zero does not
    // mean octal.
    const struct {
        std::string_view text;
        std::uint32_t value;
        // Expected when characters are left over or the value is clamped, but not for a minus
        // sign, a trailing blank or an empty text.
        bool warned;
    } cases[] = {
        {"0", 0, false},
        {"7", 7, false},
        {"123456789", 123456789, false},   // nine digits
        {"999999999", 999999999, false},
        {"0123456789", 123456789, false},  // ten digits, a leading zero
        {"1234567890", 1234567890, false},
        {"00000000012", 12, false},
        {"4294967295", 4294967295u, false},
        {"4294967296", 4294967295u, true},
        {"12 ", 12, false},
        {"1x", 1, true},
        {"12345678x", 12345678, true},
        {"", 0, false},
        {"-1", 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        Warnings warnings;
        const std::string document = R"(<SceneFile><Layout Type="FIFA2005"/><SceneEntries><SceneEntry ObjectId=")" +
                                     std::string(c.text) + R"("/></SceneEntries></SceneFile>)";
        // The explicit string_view marks the argument as the document itself, since
        // readSceneDocument can also be given a path, and a std::string converts to either.
        const auto scene = readSceneDocument(std::string_view(document), warnings);
        ASSERT_EQ(scene->model.SceneEntries.size(), 1u);
        EXPECT_EQ(scene->model.SceneEntries[0].fields.word(EntryField::ObjectId), c.value);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
    }
}

// The items of a list inside an item are read with that item, and the
// items after it still read their own.
TEST(ReadSceneDocument, ReadsTheListsOfEachItemOfAList)
{
    // The document has the arrangements in which lists could get mixed up: two filled blocks in
    // one entry, an empty block before a filled one, and an entry without blocks after entries
    // that have them. The distinct texts a1 to b1 show which block an item ended up in.
    const auto scene = read(R"xml(<SceneFile><Layout Type="FIFA2005"/><SceneEntries>
        <SceneEntry Name="a"><ModelBlocks>
            <ModelBlock><FormatArguments><FormatArgumentAccessor>a1</FormatArgumentAccessor><FormatArgumentAccessor>a2</FormatArgumentAccessor></FormatArguments></ModelBlock>
            <ModelBlock><FormatArguments><FormatArgumentAccessor>a3</FormatArgumentAccessor></FormatArguments></ModelBlock>
        </ModelBlocks></SceneEntry>
        <SceneEntry Name="b"><ModelBlocks>
            <ModelBlock/>
            <ModelBlock><FormatArguments><FormatArgumentAccessor>b1</FormatArgumentAccessor></FormatArguments></ModelBlock>
        </ModelBlocks></SceneEntry>
        <SceneEntry Name="c"/>
    </SceneEntries></SceneFile>)xml");
    const auto& entries = scene->model.SceneEntries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].fields[EntryField::NameOffset].text(), "c");
    EXPECT_TRUE(entries[2].ModelBlocks.empty());
    // Takes the entry and block by index, which is why the number of blocks is asserted first:
    // ASSERT_EQ leaves the test at once when the size is wrong.
    const auto argumentsOf = [&](std::size_t entry, std::size_t block) {
        return accessorsOf<kArgumentAccessor>(entries[entry].ModelBlocks[block].FormatArguments);
    };
    ASSERT_EQ(entries[0].ModelBlocks.size(), 2u);
    EXPECT_EQ(argumentsOf(0, 0), (std::vector<std::string_view>{"a1", "a2"}));
    EXPECT_EQ(argumentsOf(0, 1), (std::vector<std::string_view>{"a3"}));
    ASSERT_EQ(entries[1].ModelBlocks.size(), 2u);
    EXPECT_EQ(argumentsOf(1, 0), (std::vector<std::string_view>{}));
    EXPECT_EQ(argumentsOf(1, 1), (std::vector<std::string_view>{"b1"}));
    // The document states no count; the reader fills this field from the blocks it read.
    EXPECT_EQ(entries[0].fields.word(EntryField::ModelBlockCount), 2u);
}

// The center of an entry's bounding sphere, as the model holds its words.
std::array<float, 3> centerOf(const SceneEntry& entry)
{
    // The words are float bit patterns, which bit_cast turns back without changing a bit. Compared
    // as floats, -0 equals 0 and a NaN does not equal itself, so the test of NaN payloads compares
    // words instead.
    return {std::bit_cast<float>(entry.fields.word(EntryField::BoundingCenterX)),
            std::bit_cast<float>(entry.fields.word(EntryField::BoundingCenterY)),
            std::bit_cast<float>(entry.fields.word(EntryField::BoundingCenterZ))};
}

// An entry has bounds when it gives a BoundingRadius, even one that cannot be read, or a
// BoundingCenter of exactly three parts. With neither, HasBounds stays 0 and the sphere is all
// zero.
TEST(ReadSceneDocument, DecidesTheBoundingSphere)
{
    struct Case {
        std::string_view attributes;
        bool hasBounds;
        std::array<float, 3> center;
        // Held as bits so that -0 (0x80000000) can be told from 0.
        std::uint32_t radiusBits;
    };
    // A center is split at its commas. Two parts, or four as with a trailing comma, give no center
    // at all, while one unreadable part counts as 0 and leaves the others alone. 1e39 is beyond
    // the float range and becomes 0, and quotes around a number are passed over. 1e-40 is below
    // the normal floats but survives as a subnormal: divided by 2^-149 it is about 71362, which is
    // 0x000116C2.
    const Case cases[] = {
        {R"(BoundingCenter="1,2")", false, {0, 0, 0}, 0},
        {R"(BoundingCenter="1,2" BoundingRadius="")", true, {0, 0, 0}, 0},
        {R"(BoundingCenter="1,2,3")", true, {1, 2, 3}, 0},
        {R"(BoundingCenter="1,abc,3")", true, {1, 0, 3}, 0},
        {R"(BoundingCenter="1,2,3,")", false, {0, 0, 0}, 0},
        {R"(BoundingCenter="1e39,2,3")", true, {0, 2, 3}, 0},
        {R"(BoundingCenter="&quot;1&quot;,2,3" BoundingRadius="1.5")", true, {1, 2, 3}, 0x3FC00000},
        {R"(BoundingRadius="abc")", true, {0, 0, 0}, 0},
        {R"(BoundingRadius="1e-40")", true, {0, 0, 0}, 0x000116C2},
        {R"(BoundingRadius="-0")", true, {0, 0, 0}, 0x80000000},
        {"", false, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes));
        const auto scene = readEntry("FIFA2005", c.attributes);
        const SceneEntry& entry = scene->model.SceneEntries[0];
        EXPECT_EQ(entry.fields.word(EntryField::HasBounds), c.hasBounds ? 1u : 0u);
        EXPECT_EQ(centerOf(entry), c.center);
        EXPECT_EQ(entry.fields.word(EntryField::BoundingRadius), c.radiusBits);
    }
}

// A NaN written with a payload is read as the XML library reads a float
// value: BoundingCenter's numbers as strtof reads them (the quiet bit
// 0x00400000 and the low 22 bits of the payload), BoundingRadius as strtod
// reads it narrowed to float (the top 22 of the double payload's 51 bits).
TEST(ReadSceneDocument, ReadsThePayloadOfANaNAsTheXmlLibraryDoes)
{
    // A double has 52 fraction bits and a float 23, so narrowing drops the low 29. 0x4000000000000
    // is bit 50, which lands on bit 21 and gives 0x7FC00000 + 0x00200000 = 0x7FE00000. 123 and
    // 0x400001 lie wholly below bit 29 and vanish, leaving the quiet bit and the sign.
    const struct {
        std::string_view radius;
        std::uint32_t radiusBits;
    } cases[] = {
        {"nan(0x4000000000000)", 0x7FE00000},  // payload bit 50 is float payload bit 21
        {"nan(123)", 0x7FC00000},              // only low bits: nothing is left
        {"-nan(0x400001)", 0xFFC00000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.radius));
        const auto scene = readEntry("FIFA2005", R"x(BoundingCenter="nan(123),-nan(0x7),nan" BoundingRadius=")x" +
                                                     std::string(c.radius) + "\"");
        const SceneEntry& entry = scene->model.SceneEntries[0];
        // 123 is 0x7B and stays in the low bits, because the numbers of a center do not pass
        // through a double. The minus sign of the second one sets the top bit, so 0x7F becomes
        // 0xFF.
        EXPECT_EQ(entry.fields.word(EntryField::BoundingCenterX), 0x7FC0007Bu);
        EXPECT_EQ(entry.fields.word(EntryField::BoundingCenterY), 0xFFC00007u);
        EXPECT_EQ(entry.fields.word(EntryField::BoundingCenterZ), 0x7FC00000u);
        EXPECT_EQ(entry.fields.word(EntryField::BoundingRadius), c.radiusBits);
    }
}

// Texts keep their blanks, with escapes resolved, but a text of blanks alone reads as empty. A
// comment before the text is skipped, the first of two equal elements wins, element names must
// match in letter case, and an absent element gives an empty text.
TEST(ReadSceneDocument, TakesAccessorTextsVerbatim)
{
    const auto scene = readEntry("FIFA2004", R"(Name=" a&amp;b&#9;c ")", R"(
        <DrawStatusAccessor>   </DrawStatusAccessor>
        <TransformAccessor> Name </TransformAccessor>
        <PoseAccessor><![CDATA[<pose>]]></PoseAccessor>
        <KValueAccessor><!-- a comment -->K</KValueAccessor>
        <InitAccessor>First</InitAccessor><InitAccessor>Second</InitAccessor>
        <purgeAccessor>wrong case</purgeAccessor>)");
    const SceneEntry& entry = scene->model.SceneEntries[0];
    EXPECT_EQ(entry.fields[EntryField::NameOffset].text(), " a&b\tc ");
    EXPECT_EQ(entry.fields[EntryField::DrawStatusAccessor].text(), "");
    EXPECT_EQ(entry.fields[EntryField::TransformAccessor].text(), " Name ");
    EXPECT_EQ(entry.fields[EntryField::PoseAccessor].text(), "<pose>");
    EXPECT_EQ(entry.fields[EntryField::KValueAccessor].text(), "K");
    EXPECT_EQ(entry.fields[EntryField::InitAccessor].text(), "First");
    EXPECT_EQ(entry.fields[EntryField::PurgeAccessor].text(), "");
    EXPECT_EQ(entry.fields[EntryField::ObjectDataAccessor].text(), "");
}

// An accessor is the first text or CDATA section among the element's
// children, wherever it stands, whatever comes before or after it.
TEST(ReadSceneDocument, TakesTheFirstTextOfAnAccessorElementWhereverItStands)
{
    // Only direct children count, so the text inside B is passed over and the one after it is
    // taken. Pieces are not joined: of a text before B and one after it, the first alone is kept.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"text", "text"},
        {"<![CDATA[cdata]]>text", "cdata"},
        {"text<![CDATA[cdata]]>", "text"},
        {"<B/>after", "after"},
        {"<B>inner</B>after", "after"},
        {"before<B/>after", "before"},
        {"  <B/>  ", ""},
        {"x&amp;y&#10;", "x&y\n"},
        {"", ""},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(std::string(content));
        const auto scene = readEntry("FIFA2004", "", "<PoseAccessor>" + std::string(content) + "</PoseAccessor>");
        EXPECT_EQ(scene->model.SceneEntries[0].fields[EntryField::PoseAccessor].text(), expected);
    }
}

// The same entry is read under each of the five layouts, and the fields a layout lacks are
// expected to be empty although the document fills them. LightConfig goes the other way: only
// FIFA2003 keeps it.
TEST(ReadSceneDocument, ReadsPoolNamesAndMorphAccessorsFromFifa2005On)
{
    const std::string_view body =
        R"(<ModelBlocks><ModelBlock><MorphWeightsAccessor>W</MorphWeightsAccessor><MorphWeightsCountAccessor>C</MorphWeightsCountAccessor>
           <LightConfig/></ModelBlock></ModelBlocks>)";
    for (std::string_view type : {"FIFA2003", "FIFA2004", "FIFA2005", "CL0405", "FIFA06"}) {
        SCOPED_TRACE(std::string(type));
        const auto scene = readEntry(type, R"(PoolName="pool")", body);
        const SceneVersion version = scene->version;
        const SceneEntry& entry = scene->model.SceneEntries[0];
        const ModelBlock& block = entry.ModelBlocks.at(0);
        // The expectation follows the order of the SceneVersion enumerators, so moving one of them
        // changes which layouts are expected to keep these texts.
        const bool fromFifa2005 = version >= SceneVersion::FIFA2005;
        EXPECT_EQ(entry.fields[EntryField::PoolNameOffset].text(), fromFifa2005 ? "pool" : "");
        EXPECT_EQ(block.fields[ModelBlockField::MorphWeightsAccessor].text(), fromFifa2005 ? "W" : "");
        EXPECT_EQ(block.fields[ModelBlockField::MorphWeightsCountAccessor].text(), fromFifa2005 ? "C" : "");
        // The LightConfig element in the document has no content, so has() must tell that the
        // element is there, not that something is in it.
        EXPECT_EQ(block.LightConfig.has(), version == SceneVersion::FIFA2003);
    }
}

// A block takes its first LightConfig and ignores a second one, while a block without the element
// holds no value. The value is therefore read only after has() has been asserted.
TEST(ReadSceneDocument, ReadsLightConfigurationsInFifa2003)
{
    const auto scene = readEntry("FIFA2003", "", R"(<ModelBlocks><ModelBlock>
        <LightConfig><Set1Accessor>one</Set1Accessor><Set2Accessor>two</Set2Accessor><InterpolateAccessor>i</InterpolateAccessor></LightConfig>
        <LightConfig><Set1Accessor>ignored</Set1Accessor></LightConfig>
    </ModelBlock><ModelBlock/></ModelBlocks>)");
    const auto& blocks = scene->model.SceneEntries[0].ModelBlocks;
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_TRUE(blocks[0].LightConfig.has());
    EXPECT_EQ(blocks[0].LightConfig.value()[LightConfigField::Set1Accessor].text(), "one");
    EXPECT_EQ(blocks[0].LightConfig.value()[LightConfigField::Set2Accessor].text(), "two");
    EXPECT_EQ(blocks[0].LightConfig.value()[LightConfigField::InterpolateAccessor].text(), "i");
    EXPECT_FALSE(blocks[1].LightConfig.has());
}

// Later containers of the same name are passed over with all they hold, at the root (Layout,
// SceneEntries) as well as inside an entry (TexBlocks). The calls stand before the layout and the
// entries they name, so reading must not depend on the order of the root's children.
TEST(ReadSceneDocument, TakesItemsFromTheFirstContainerOnly)
{
    // The raw string needs its xml delimiter: the NameFormat with (NULL) has a closing parenthesis
    // right before a quote, which would end a plain raw string early. The unknown elements Comment
    // and Other stand between items and must be skipped without ending the list.
    const auto scene = read(R"xml(<SceneFile>
        <SceneCalls><SceneCall TargetEntry="b"/></SceneCalls>
        <Layout Type="FIFA2005"/>
        <Layout Type="FIFA06"/>
        <SceneEntries>
            <SceneEntry Name="a"/><Comment/><SceneEntry Name="b">
                <TexBlocks><TexBlock Name="t">
                    <Textures><Texture NameFormat="(NULL)"/><Other/><Texture NameFormat="">
                        <FormatArguments><FormatArgumentAccessor>x</FormatArgumentAccessor><FormatArgumentAccessor/><FormatArgumentAccessor>y</FormatArgumentAccessor></FormatArguments>
                    </Texture></Textures>
                    <TextureAssignments><TextureAssignment TargetTag="ABCDE"><SourceTagAccessor>s</SourceTagAccessor></TextureAssignment></TextureAssignments>
                </TexBlock></TexBlocks>
                <TexBlocks><TexBlock Name="second container"/></TexBlocks>
            </SceneEntry>
        </SceneEntries>
        <SceneEntries><SceneEntry Name="c"/></SceneEntries>
    </SceneFile>)xml");
    EXPECT_EQ(scene->version, SceneVersion::FIFA2005);
    const auto& entries = scene->model.SceneEntries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fields[EntryField::NameOffset].text(), "a");
    EXPECT_TRUE(entries[0].TexBlocks.empty());
    ASSERT_EQ(entries[1].TexBlocks.size(), 1u);
    const TexBlock& block = entries[1].TexBlocks[0];
    EXPECT_EQ(block.fields[TexBlockField::NameOffset].text(), "t");
    EXPECT_EQ(block.fields.word(TexBlockField::TextureCount), 2u);
    EXPECT_EQ(block.fields.word(TexBlockField::AssignmentCount), 1u);
    ASSERT_EQ(block.Textures.size(), 2u);
    EXPECT_EQ(block.Textures[0].fields[TextureField::NameFormatOffset].text(), "(NULL)");  // kept as text in the model
    // The empty accessor in the middle stays in the list as an empty text, so the second texture
    // has three arguments and not two.
    EXPECT_EQ(accessorsOf<kArgumentAccessor>(block.Textures[1].FormatArguments), (std::vector<std::string_view>{"x", "", "y"}));
    // The count of a list is the number of its items.
    EXPECT_EQ(block.Textures[0].fields.word(TextureField::FormatArgumentCount), 0u);
    EXPECT_EQ(block.Textures[1].fields.word(TextureField::FormatArgumentCount), 3u);
    ASSERT_EQ(block.TextureAssignments.size(), 1u);
    // All five characters stay in the model; a tag is cut to four bytes only when the file is
    // compiled.
    EXPECT_EQ(block.TextureAssignments[0][AssignmentField::TargetTag].text(), "ABCDE");
    EXPECT_EQ(block.TextureAssignments[0][AssignmentField::SourceTagAccessor].text(), "s");
    ASSERT_EQ(scene->model.SceneCalls.size(), 1u);
    EXPECT_EQ(targetEntryOf(scene->model.SceneCalls[0]), "b");
}

// The TargetEntry attribute decides what a call is: where it is present, even if empty, the
// callback text is dropped, and only the call without the attribute keeps its callback.
TEST(ReadSceneDocument, ReadsCallsDebugEntriesAndUnknownAccessors)
{
    // The layout is FIFA2004 and UnknownEntriesCL0405 is still read, so the element's name does
    // not tie it to the CL0405 layout.
    const auto scene = read(R"(<SceneFile><Layout Type="FIFA2004"/>
        <SceneCalls>
            <SceneCall TargetEntry="x"><CallbackAccessor>ignored</CallbackAccessor></SceneCall>
            <SceneCall TargetEntry=""><CallbackAccessor>ignored</CallbackAccessor></SceneCall>
            <SceneCall><CallbackAccessor>cb</CallbackAccessor></SceneCall>
        </SceneCalls>
        <DebugEntries><DebugEntry VarName="v" LayerName="l" VarType="list {1}"><ValueAccessor>val</ValueAccessor></DebugEntry></DebugEntries>
        <UnknownEntriesCL0405><UnknownAccessor>u</UnknownAccessor><UnknownAccessor/></UnknownEntriesCL0405>
    </SceneFile>)");
    const SceneModel& model = scene->model;
    ASSERT_EQ(model.SceneCalls.size(), 3u);
    EXPECT_EQ(targetEntryOf(model.SceneCalls[0]), "x");
    EXPECT_EQ(callbackAccessorOf(model.SceneCalls[0]), "");
    EXPECT_EQ(targetEntryOf(model.SceneCalls[1]), "");
    EXPECT_EQ(callbackAccessorOf(model.SceneCalls[1]), "");
    EXPECT_EQ(callbackAccessorOf(model.SceneCalls[2]), "cb");
    ASSERT_EQ(model.DebugEntries.size(), 1u);
    EXPECT_EQ(model.DebugEntries[0][DebugEntryField::VarNameOffset].text(), "v");
    EXPECT_EQ(model.DebugEntries[0][DebugEntryField::LayerNameOffset].text(), "l");
    EXPECT_EQ(model.DebugEntries[0][DebugEntryField::VarTypeOffset].text(), "list {1}");  // rewritten only when written
    EXPECT_EQ(model.DebugEntries[0][DebugEntryField::ValueAccessor].text(), "val");
    EXPECT_EQ(accessorsOf<UnknownEntryField::UnknownAccessor>(model.UnknownEntries),
              (std::vector<std::string_view>{"u", ""}));
}

// The model holds accessors as the texts of the document, also in FIFA06, where they are numbers.
// The accessors here have different digits, so that a text put into the wrong field shows.
TEST(ReadSceneDocument, ReadsLayerOptionsAndVariables)
{
    const auto scene = readEntry("FIFA06", "", R"(<ModelBlocks><ModelBlock NameFormat="m%d">
        <FormatArguments><FormatArgumentAccessor>7</FormatArgumentAccessor></FormatArguments>
        <LayerOptions><LayerOption LayerName="L"><LayerStateAccessor>1</LayerStateAccessor></LayerOption><LayerOption/></LayerOptions>
        <Variables><Variable Name="V"><ValueAccessor>2</ValueAccessor></Variable></Variables>
        <NearClipAccessor>3</NearClipAccessor><FarClipAccessor>4</FarClipAccessor>
        <ModelTransformAccessor>5</ModelTransformAccessor><ModelDrawStatusAccessor>6</ModelDrawStatusAccessor><ModelColorAccessor>8</ModelColorAccessor>
    </ModelBlock></ModelBlocks>)");
    const ModelBlock& block = scene->model.SceneEntries[0].ModelBlocks.at(0);
    using M = ModelBlockField;
    EXPECT_EQ(block.fields[M::NameFormatOffset].text(), "m%d");
    EXPECT_EQ(accessorsOf<kArgumentAccessor>(block.FormatArguments), (std::vector<std::string_view>{"7"}));
    // Each list's count is the number of its items.
    EXPECT_EQ(block.fields.word(M::FormatArgumentCount), 1u);
    EXPECT_EQ(block.fields.word(M::LayerOptionCount), 2u);
    EXPECT_EQ(block.fields.word(M::VariableCount), 1u);
    ASSERT_EQ(block.LayerOptions.size(), 2u);
    EXPECT_EQ(block.LayerOptions[0][LayerOptionField::LayerNameRef].text(), "L");
    EXPECT_EQ(block.LayerOptions[0][LayerOptionField::LayerStateAccessor].text(), "1");
    // An empty LayerOption is still an item, which is why the count above is 2, and its missing
    // name reads as an empty text.
    EXPECT_EQ(block.LayerOptions[1][LayerOptionField::LayerNameRef].text(), "");
    ASSERT_EQ(block.Variables.size(), 1u);
    EXPECT_EQ(block.Variables[0][VariableField::VariableNameRef].text(), "V");
    EXPECT_EQ(block.Variables[0][VariableField::ValueAccessor].text(), "2");
    EXPECT_EQ(block.fields[M::NearClipAccessor].text(), "3");
    EXPECT_EQ(block.fields[M::FarClipAccessor].text(), "4");
    EXPECT_EQ(block.fields[M::ModelTransformAccessor].text(), "5");
    EXPECT_EQ(block.fields[M::ModelDrawStatusAccessor].text(), "6");
    EXPECT_EQ(block.fields[M::ModelColorAccessor].text(), "8");
}

// Encodes a text as UTF-16 behind a byte-order mark. It works for ASCII only, where the code fits
// the low byte and the high byte is 0: the letter a, 0x61, becomes the bytes 61 00.
std::string utf16LittleEndianWithMark(std::string_view ascii)
{
    std::string text = "\xFF\xFE";
    for (char c : ascii) {
        text.push_back(c);
        text.push_back('\0');
    }
    return text;
}

// A document in another encoding is read as UTF-8.
TEST(ReadSceneDocument, ReadsDocumentsInOtherEncodingsAsUtf8)
{
    const auto utf16 = read(utf16LittleEndianWithMark(
        R"(<SceneFile><Layout Type="FIFA2004"/><SceneEntries><SceneEntry Name="ab"/></SceneEntries></SceneFile>)"));
    ASSERT_EQ(utf16->model.SceneEntries.size(), 1u);
    EXPECT_EQ(utf16->model.SceneEntries[0].fields[EntryField::NameOffset].text(), "ab");

    // The byte E9 is the character U+00E9 in ISO-8859-1 and takes two bytes in UTF-8, C3 A9. There
    // is no byte-order mark, so the declaration is what names the encoding.
    const auto latin1 = read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SceneFile><Layout Type=\"FIFA2004\"/>"
                             "<SceneEntries><SceneEntry Name=\"\xE9\"/></SceneEntries></SceneFile>");
    ASSERT_EQ(latin1->model.SceneEntries.size(), 1u);
    EXPECT_EQ(latin1->model.SceneEntries[0].fields[EntryField::NameOffset].text(), "\xC3\xA9");
}

// The location is the line and column (in characters) of the place where
// the XML reader gave up.
TEST(ReadSceneDocument, ReportsDocumentsThatCannotBeLoaded)
{
    struct Case {
        std::string xml;
        std::string_view location;
        std::string_view reason;
    };
    // A mismatched end tag is placed at its name. With two accented letters between the tags, 3 +
    // 2 + 2 = 7 characters stand before the b, so it is at column 8, though counting UTF-8 bytes
    // would give 10. The cases with CR, LF and CR LF show that each of these ends exactly one
    // line.
    const Case cases[] = {
        {"", ":1:1", "No document element found"},
        {"<a>\n<b></a>", ":2:6", "Start-end tags mismatch"},  // at the name of the closing tag
        {"<SceneFile>\r<B>\r</C>", ":3:3", "Start-end tags mismatch"},  // lone CR line ends
        {"<a>\r\n<b>\r\n</a>", ":3:3", "Start-end tags mismatch"},    // CR LF is one line end
        {"<SceneFile>\n  <Layout Type=\"FIFA2004\">\n</SceneFile>", ":3:3", "Start-end tags mismatch"},
        {"<SceneFile>\n  <Layout Type=FIFA2004/>\n</SceneFile>", ":2:16", "Error parsing element attribute"},
        {"<a>\xC3\xA9\xC3\xA9</b>", ":1:8", "Start-end tags mismatch"},
        {"\xEF\xBB\xBF<a>\n<b></a>", ":2:6", "Start-end tags mismatch"},
        {utf16LittleEndianWithMark("<a>\n<b></a>"), ":2:6", "Start-end tags mismatch"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE9\xE9</b>", ":2:8", "Start-end tags mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            read(c.xml);
            ADD_FAILURE() << "loaded";
        } catch (const ConversionFailure& failure) {
            EXPECT_EQ(failure.location, c.location);
            EXPECT_EQ(std::string_view(failure.what()), c.reason);
        }
    }
}

// A binary scene file is refused before the XML library sees it, whatever
// follows its magic; a file that only holds the magic later on is left to
// the XML library.
TEST(ReadSceneDocument, RefusesABinarySceneFile)
{
    const std::string binary = "this is a binary scene file; Kelpdump decompiles it";
    const std::string fifa2004HeaderOnly = ByteBuilder()
                                               .str("SGSM", false)
                                               .words({11, 96, 104, 20, 8, 8, 24, 12, 20, 80, 12, 8})
                                               .words({0, 0, 96, 0, 96, 4, 0, 96, 0, 96, 0xFEDCBA98})
                                               .text();
    // Only the first four bytes decide: the magic is refused with nothing after it and also with a
    // good document after it. SGS is too short, and a blank in front moves the magic from its
    // place, so these two reach the XML library, which finds no element in them.
    const std::pair<std::string, std::string> cases[] = {
        {fifa2004HeaderOnly, binary},
        {"SGSM", binary},
        {"SGSM<SceneFile><Layout Type=\"FIFA2004\"/></SceneFile>", binary},
        {"SGS", "No document element found"},
        {" SGSM", "No document element found"},
    };
    TempDir dir;
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(failureOf([&] { read(bytes); }), reason);
        // The same bytes are read again from a file, because a text and a path come in by
        // different calls and both must give the same reason.
        writeFile(dir / "scene.cs", bytes);
        Warnings warnings;
        EXPECT_EQ(failureOf([&] { readSceneDocument(dir / "scene.cs", warnings); }), reason);
        EXPECT_TRUE(warnings.empty());
    }
}

// Standard input (file descriptor 0) taken from the file at `path` for the
// life of the object, then given back.
class StandardInputFrom {
public:
    explicit StandardInputFrom(const std::filesystem::path& path)
    {
#ifdef _WIN32
        // Binary mode hands the bytes on as they stand; text mode on Windows would turn CR LF into
        // LF before the reader sees it.
        const int file = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
#else
        // Opening a FIFO for reading waits until a writer has opened it, so the writer must be set
        // up before this object is made, as the PipeFeeder in readFromStandardInput is.
        const int file = ::open(path.c_str(), O_RDONLY);
#endif
        if (file < 0) throw std::runtime_error("cannot open " + path.string());
        // A second descriptor for the present standard input, the way back once descriptor 0 has
        // been replaced.
        saved_ = dup(0);
        // On success dup2 returns the new descriptor on POSIX, here 0, and plain 0 on Windows, so
        // the comparison holds for both. It is not tried when no descriptor was saved to go back
        // to.
        const bool redirected = saved_ >= 0 && dup2(file, 0) == 0;
        // Descriptor 0 now keeps the file open by itself, so the first descriptor is no longer
        // needed.
        close(file);
        if (!redirected) throw std::runtime_error("cannot redirect standard input");
    }
    ~StandardInputFrom()
    {
        // Descriptor 0 is restored first, because the saved copy must still be open for that.
        dup2(saved_, 0);
        close(saved_);
    }
    // A copy would hold the same saved descriptor, and two destructors would then restore and
    // close it.
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int saved_ = -1;
};

// The warnings of reading "-" with `document` on standard input, as
// ":<line>:<column>: <message>" lines, or the failure as such a line: from a
// file and, where there are FIFOs, from a pipe, which can be read only once.
std::vector<std::string> readFromStandardInput(const std::string& document)
{
    // Reads whatever stands on descriptor 0 when it is called, so the same steps serve the file
    // and the pipe.
    auto readIt = [] {
        std::vector<std::string> lines;
        // Declared outside the try block so that warnings gathered before a failure are still
        // listed after it.
        Warnings warnings;
        try {
            const std::unique_ptr<LoadedScene> scene = readSceneDocument(std::filesystem::path("-"), warnings);
            // A document given to readFromStandardInput must therefore name FIFA2004, unless it is
            // meant to fail.
            EXPECT_EQ(scene->version, SceneVersion::FIFA2004);
        } catch (const ConversionFailure& failure) {
            lines.push_back("failed " + failure.location + ": " + failure.what());
        }
        for (const Warning& warning : warnings) lines.push_back(warning.location + ": " + warning.message);
        return lines;
    };
    TempDir dir;
    writeFile(dir / "in.xml", document);
    // Kept outside the block below, which has to end so that standard input is given back before
    // it is redirected again.
    std::vector<std::string> fromFile;
    {
        const StandardInputFrom input(dir / "in.xml");
        fromFile = readIt();
    }
#ifndef _WIN32
    // The lines from the pipe must equal those from the file, so the reader cannot count on
    // reading its input a second time to place the warnings.
    PipeFeeder pipe(dir / "pipe.xml", document);
    {
        const StandardInputFrom input(dir / "pipe.xml");
        EXPECT_EQ(readIt(), fromFile) << "from a pipe";
    }
    // Asked after the block has ended, when standard input no longer refers to the pipe.
    EXPECT_EQ(pipe.finish(), "");
#endif
    return fromFile;
}

TEST(ReadSceneDocument, PlacesTheWarningsOfADocumentOnStandardInput)
{
    const std::string document = "<SceneFile>\n"
                                 "  <Layout Type=\"FIFA2004\"/>\n"
                                 "  <SceneEntries>\n"
                                 "    <SceneEntry Name=\"a\" Colour=\"red\"/>\n"
                                 "  </SceneEntries>\n"
                                 "  <SceneEntrys/>\n"
                                 "</SceneFile>\n";
    EXPECT_EQ(readFromStandardInput(document),
              (std::vector<std::string>{
                  ":4:26: unknown attribute Colour of <SceneEntry>",
                  ":6:3: unknown element <SceneEntrys> in <SceneFile>; did you mean <SceneEntries>?",
              }));
}

TEST(ReadSceneDocument, PlacesTheLoadFailureOfADocumentOnStandardInput)
{
    const std::string document = "<SceneFile>\n"
                                 "  <Layout Type=\"FIFA2004\">\n"
                                 "</SceneFile>\n";
    EXPECT_EQ(readFromStandardInput(document), (std::vector<std::string>{"failed :3:3: Start-end tags mismatch"}));
}

// This refusal concerns the input as a whole and has no line or column, hence nothing between the
// word failed and the colon.
TEST(ReadSceneDocument, RefusesABinarySceneFileOnStandardInput)
{
    EXPECT_EQ(readFromStandardInput("SGSMnot a layout"),
              (std::vector<std::string>{"failed : this is a binary scene file; Kelpdump decompiles it"}));
}

}  // namespace
