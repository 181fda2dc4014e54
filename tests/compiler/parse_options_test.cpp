// The reader keeps an element's first text in the element (the XML
// library's parse_embed_pcdata) to save memory. These tests show that a
// document gives the same model, or the same failure at the same place,
// with that option as with the library's defaults; and that the steps the
// parse leaves out of a text that does not need them (decoding references,
// normalising line ends) are taken where it does.

#include "common/conversion_failure.h"
#include "compiler/compile_scene.h"
#include "compiler/read_scene_document.h"
#include "compiler/write_scene.h"
#include "decompiler/decompile_scene.h"
#include "model_description.h"
#include "scene_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

void expectTheSameFromBoth(std::string_view xml)
{
    EXPECT_EQ(describeReading(xml, pugi::parse_default), describeReading(xml, kSceneParseOptions));
}

TEST(ParseOptions, ElementsKeepTheirFirstText)
{
    EXPECT_NE(kSceneParseOptions & pugi::parse_embed_pcdata, 0u);
    EXPECT_EQ(kSceneParseOptions & ~pugi::parse_embed_pcdata, pugi::parse_default);
}

// Documents as Kelpdump writes them, of scenes of every kind the layout
// holds, with and without the values the format cannot carry.
TEST(ParseOptions, GeneratedDocumentsOfEveryLayoutGiveTheSameModel)
{
    for (SceneVersion version : {SceneVersion::FIFA2003, SceneVersion::FIFA2004, SceneVersion::FIFA2005,
                                 SceneVersion::CL0405, SceneVersion::FIFA06}) {
        int withEntries = 0;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(versionName(version)) + " seed " + std::to_string(seed));
            GeneratedScene scene = generateScene(seed, version, {.avoidFormatLosses = seed % 2 == 0, .size = 6});
            const BinaryBuffer file = writeScene(scene.model, scene.version);
            const std::string document =
                decompileToText({file.bytes().begin(), file.bytes().end()}, GameModule{});
            const std::string model = describeReading(document, kSceneParseOptions);
            withEntries += model.find("\nSceneEntry") != std::string::npos ? 1 : 0;
            EXPECT_EQ(describeReading(document, pugi::parse_default), model);
        }
        EXPECT_GE(withEntries, 8) << versionName(version);  // most scenes have entries
    }
}

// Texts beside comments, processing instructions, CDATA sections, child
// elements and white space, in accessors, containers and the root.
TEST(ParseOptions, TextsAmongOtherNodesGiveTheSameModel)
{
    const std::string_view accessorBodies[] = {
        "text",
        "<!-- comment -->text",
        "<?pi x?>text",
        "<X/>text",
        "a<X/>b",
        "<X>inner</X>after",
        "<![CDATA[c]]>t",
        "t<![CDATA[c]]>",
        "<![CDATA[]]>x",
        "   ",
        " a &amp; b &#65; ",
        "\r\nline\r\n",
        "",
    };
    for (std::string_view body : accessorBodies) {
        SCOPED_TRACE(std::string(body));
        const std::string b(body);
        expectTheSameFromBoth("<SceneFile>" + b + "<Layout Type=\"FIFA2005\">" + b + "</Layout>" + b +
                              "<SceneEntries>" + b + "<SceneEntry Name=\"e\">" + b + "<DrawStatusAccessor>" + b +
                              "</DrawStatusAccessor><ModelBlocks>" + b + "<ModelBlock>" + b +
                              "<NearClipAccessor>" + b + "</NearClipAccessor><FormatArguments>" + b +
                              "<FormatArgumentAccessor>" + b + "</FormatArgumentAccessor>" + b +
                              "</FormatArguments></ModelBlock></ModelBlocks></SceneEntry>" + b +
                              "</SceneEntries><SceneCalls><SceneCall>" + b + "<CallbackAccessor>" + b +
                              "</CallbackAccessor></SceneCall></SceneCalls><UnknownEntriesCL0405><UnknownAccessor>" +
                              b + "</UnknownAccessor></UnknownEntriesCL0405><DebugEntries><DebugEntry VarName=\"v\">" +
                              b + "<ValueAccessor>" + b + "</ValueAccessor></DebugEntry></DebugEntries></SceneFile>" +
                              b);
    }
}

// The parse leaves out decoding references and normalising line ends
// where the text holds no "&" or no CR. A document's one reference or CR,
// wherever it stands (in the first block of the walk before the parse, far
// in, in its last bytes) and in UTF-16 too, is still decoded.
TEST(ParseOptions, TheOnlyReferenceOrCarriageReturnOfADocumentIsDecoded)
{
    struct Case {
        std::string_view name;  // as the document writes it
        std::string_view read;
    };
    const Case cases[] = {
        {"a&amp;b", "a&b"},
        {"a&#10;b", "a\nb"},
        {"a\r\nb", "a b"},  // a line end in a value, normalised, then a blank
        {"a\rb", "a b"},
        {"a\tb", "a b"},
        {"a b", "a b"},
    };
    for (const Case& c : cases) {
        for (const std::size_t padding : {0, 100, 5000}) {
            const std::string document = "<SceneFile><Layout Type=\"FIFA2004\"/>" + std::string(padding, ' ') +
                                         "<SceneEntries><SceneEntry Name=\"" + std::string(c.name) +
                                         "\"/></SceneEntries></SceneFile>";
            std::string utf16 = "\xFF\xFE";
            for (const char byte : document) utf16 += {byte, '\0'};
            for (const std::string& text : {document, utf16}) {
                SCOPED_TRACE(testing::PrintToString(std::string(c.name)) + " after " + std::to_string(padding) +
                             (text.size() > document.size() ? " bytes, UTF-16" : " bytes"));
                Warnings warnings;
                const auto scene = readSceneDocument(std::string_view(text), warnings);
                ASSERT_EQ(scene->model.SceneEntries.size(), 1u);
                EXPECT_EQ(scene->model.SceneEntries[0].fields[EntryField::NameOffset].text(), c.read);
                EXPECT_TRUE(warnings.empty());
            }
        }
    }
}

TEST(ParseOptions, BrokenDocumentsFailAlikeAtTheSamePlace)
{
    const std::string_view documents[] = {
        "",
        "text only",
        "<a>\n<b></a>",
        "<a>text</b>",
        "<a>text",
        "<a>text<b>more</a>",
        "<a><![CDATA[open",
        "<a>t<!-- open",
        "<a>t</a>text after",
        "<SceneFile><Layout Type=FIFA2004/></SceneFile>",
        "<SceneFile><Layout Type=\"FIFA2004\">x<SceneEntries></Layout></SceneFile>",
        "<a>t&#xFFFFFFFFF;</a>",
        "<a>t</a",
        "<a b=\"1\" b=\"2\">t</a>",
    };
    for (std::string_view document : documents) {
        SCOPED_TRACE(std::string(document));
        expectTheSameFromBoth(document);
    }
}

}  // namespace
