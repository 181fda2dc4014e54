// Kelppack's warnings: where its lenient reading departs from the text, it
// says so at the line and column of the name, and (where the reading itself
// is the same as for a text without the slip) the file is the same.

#include "common/conversion_failure.h"
#include "compiler/compile_scene.h"
#include "compiler/document_findings.h"
#include "compiler/read_scene_document.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A document of `type` whose lines from line 3 on are `body`.
std::string documentOf(std::string_view type, std::string_view body)
{
    return "<SceneFile>\n    <Layout Type=\"" + std::string(type) +
           "\" NumRenderSlots=\"4\" Version=\"1.2\"></Layout>\n" + std::string(body) + "</SceneFile>\n";
}

// A scene entry named crowd on line 4, with `attributes` after its name and
// `inside` from line 5 on.
std::string entryBody(std::string_view attributes, std::string_view inside)
{
    // The attributes must begin with a blank, as they follow Name directly. Eight blanks, the
    // bracket and tag name (11), a blank and the Name attribute (12) make 32 characters and the
    // blank of the attributes is the 33rd, so the first attribute stands at column 34.
    return "    <SceneEntries>\n        <SceneEntry Name=\"crowd\"" + std::string(attributes) + ">\n" +
           std::string(inside) + "        </SceneEntry>\n    </SceneEntries>\n";
}

// Joins the warnings in their order, a line for each, so that one comparison checks places,
// messages, number and order. A warning without a place gives a line that begins with the colon.
std::string warningLines(const Warnings& warnings)
{
    std::string lines;
    for (const Warning& warning : warnings) lines += warning.location + ": " + warning.message + "\n";
    return lines;
}

// One document with a slip and what is expected of it. The plain body is the yardstick for the
// compiled file: it writes out what the reader makes of the slip. An empty string is a plain body
// too; only nullopt means that there is nothing to compare.
struct WarningCase {
    // The layout decides whether some names are a slip at all: PoolName is ignored with a warning
    // in FIFA2003 but accepted in FIFA2005.
    std::string_view type;
    std::string body;                  // the document's lines from line 3 on
    std::optional<std::string> plain;  // a body that reads the same without the warning, if there is one
    std::string expected;              // the warning, as ":<line>:<column>: <message>"
};

// Builds the rows at run time, as many bodies are joined by the helpers below, and returns strings
// that own their text. A new row needs an expected text without a final line break and, where it
// has a plain body, one that reads without any warning, since the test checks both.
std::vector<WarningCase> warningCases()
{
    // Indented by 12 blanks, so the element starts at column 13 of its line.
    const std::string xform = "            <TransformAccessor>XFORM</TransformAccessor>\n";
    const std::string noCalls = entryBody("", "");
    auto withCall = [](std::string_view entries, std::string_view target) {
        return std::string(entries) + "    <SceneCalls>\n        <SceneCall TargetEntry=\"" + std::string(target) +
               "\"></SceneCall>\n    </SceneCalls>\n";
    };
    auto withTag = [](std::string_view tag) {
        const std::string assignment = "                        <TextureAssignment TargetTag=\"" + std::string(tag) +
                                       "\">\n"
                                       "                            <SourceTagAccessor>SKYTEX</SourceTagAccessor>\n"
                                       "                        </TextureAssignment>\n";
        return entryBody("", "            <TexBlocks>\n                <TexBlock Name=\"sky\">\n"
                             "                    <TextureAssignments>\n" +
                                 assignment +
                                 "                    </TextureAssignments>\n"
                                 "                </TexBlock>\n            </TexBlocks>\n");
    };
    auto withVarType = [](std::string_view varType) {
        return "    <DebugEntries>\n        <DebugEntry VarName=\"speed\" LayerName=\"main\" VarType=\"" +
               std::string(varType) +
               "\">\n            <ValueAccessor>SPD</ValueAccessor>\n        </DebugEntry>\n    </DebugEntries>\n";
    };
    auto withModelBlock = [](std::string_view inside) {
        const std::string start =
            "                <ModelBlock NameFormat=\"body\" RenderSlot=\"2\" Order=\"1\" LevelOfDetail=\"0\">\n";
        return entryBody("", "            <ModelBlocks>\n" + start + std::string(inside) +
                                 "                </ModelBlock>\n            </ModelBlocks>\n");
    };
    // Numbers beyond 32 bits follow different rules. An integer attribute is clamped: ObjectId
    // 99999999999 reads as 4294967295. A FIFA06 accessor keeps its low 32 bits: 99999999999 - 23 *
    // 4294967296 = 1215752191, and -2147483649 becomes 2147483647. An accessor that does not fit
    // 64 bits either reads as no accessor. VarType items keep their low 32 bits too, so
    // 18446744073709551615 is stored as -1. A number too large for a float becomes inf as a radius
    // but 0 in a center.
    return {
        // Names that mean nothing at their place, with the name meant.
        {"FIFA2005", entryBody("", "            <TransformAcessor>XFORM</TransformAcessor>\n"), entryBody("", ""),
         ":5:13: unknown element <TransformAcessor> in <SceneEntry>; did you mean <TransformAccessor>?"},
        {"FIFA2005", entryBody("", "            <transformAccessor>XFORM</transformAccessor>\n"), entryBody("", ""),
         ":5:13: unknown element <transformAccessor> in <SceneEntry>; did you mean <TransformAccessor>?"},
        {"FIFA2005", entryBody(" BoundingRaduis=\"10\"", ""), entryBody("", ""),
         ":4:34: unknown attribute BoundingRaduis of <SceneEntry>; did you mean BoundingRadius?"},
        {"FIFA2005", entryBody(" ObjectID=\"7\"", ""), entryBody("", ""),
         ":4:34: unknown attribute ObjectID of <SceneEntry>; did you mean ObjectId?"},
        {"FIFA2005", entryBody(" Colour=\"red\"", ""), entryBody("", ""),
         ":4:34: unknown attribute Colour of <SceneEntry>"},
        {"FIFA2005", "    <SceneEntrys>\n        <SceneEntry Name=\"crowd\"/>\n    </SceneEntrys>\n", "",
         ":3:5: unknown element <SceneEntrys> in <SceneFile>; did you mean <SceneEntries>?"},
        {"FIFA2005", "    <SceneEntries>\n        <SceneEntri Name=\"crowd\"/>\n    </SceneEntries>\n",
         "    <SceneEntries>\n    </SceneEntries>\n",
         ":4:9: unknown element <SceneEntri> in <SceneEntries>; did you mean <SceneEntry>?"},
        {"FIFA2005", entryBody("", "            <TransformAccessor Kind=\"x\">XFORM</TransformAccessor>\n"),
         entryBody("", xform), ":5:32: unknown attribute Kind of <TransformAccessor>"},
        {"FIFA2005", entryBody("", "            <TransformAccessor>XFORM<Part/></TransformAccessor>\n"),
         entryBody("", xform), ":5:37: unknown element <Part> in <TransformAccessor>"},
        // What this layout ignores.
        {"FIFA2003", entryBody(" PoolName=\"stadium\"", ""), entryBody("", ""),
         ":4:34: attribute PoolName of <SceneEntry> is ignored in the FIFA2003 layout"},
        {"FIFA2004", withModelBlock("                    <MorphWeightsAccessor>W</MorphWeightsAccessor>\n"),
         withModelBlock(""), ":7:21: <MorphWeightsAccessor> in <ModelBlock> is ignored in the FIFA2004 layout"},
        {"FIFA2004", withModelBlock("                    <LightConfig></LightConfig>\n"), withModelBlock(""),
         ":7:21: <LightConfig> in <ModelBlock> is ignored in the FIFA2004 layout"},
        {"FIFA2005",
         "    <UnknownEntriesCL0405>\n        <UnknownAccessor>U</UnknownAccessor>\n    </UnknownEntriesCL0405>\n", "",
         ":3:5: <UnknownEntriesCL0405> in <SceneFile> is ignored in the FIFA2005 layout"},
        // A second singular element.
        {"FIFA2005", noCalls + "    <SceneEntries>\n        <SceneEntry Name=\"more\"/>\n    </SceneEntries>\n",
         noCalls, ":7:5: second <SceneEntries> in <SceneFile> is ignored"},
        {"FIFA2005", entryBody("", xform + "            <TransformAccessor>OTHER</TransformAccessor>\n"),
         entryBody("", xform), ":6:13: second <TransformAccessor> in <SceneEntry> is ignored"},
        {"FIFA2005", entryBody(" ObjectId=\"7\" ObjectId=\"8\"", ""), entryBody(" ObjectId=\"7\"", ""),
         ":4:47: second attribute ObjectId of <SceneEntry> is ignored"},
        // Numbers that do not read whole, saturate or overflow.
        {"FIFA2005", entryBody(" ObjectId=\"12abc\"", ""), entryBody(" ObjectId=\"12\"", ""),
         ":4:34: ObjectId \"12abc\" is not a number; read as 12"},
        {"FIFA2005", entryBody(" ObjectId=\"abc\"", ""), entryBody(" ObjectId=\"0\"", ""),
         ":4:34: ObjectId \"abc\" is not a number; read as 0"},
        {"FIFA2005", entryBody(" ObjectId=\"1,5\"", ""), entryBody(" ObjectId=\"1\"", ""),
         ":4:34: ObjectId \"1,5\" is not a number; read as 1"},
        {"FIFA2005", entryBody(" ObjectId=\"99999999999\"", ""), entryBody(" ObjectId=\"4294967295\"", ""),
         ":4:34: ObjectId \"99999999999\" does not fit 32 bits; read as 4294967295"},
        {"FIFA2005", entryBody(" ObjectId=\"-99999999999\"", ""), entryBody(" ObjectId=\"-2147483648\"", ""),
         ":4:34: ObjectId \"-99999999999\" does not fit 32 bits; read as -2147483648"},
        {"FIFA2005", entryBody(" ObjectId=\"4294967295-\"", ""), entryBody(" ObjectId=\"4294967295\"", ""),
         ":4:34: ObjectId \"4294967295-\" is not a number; read as 4294967295"},
        {"FIFA2005", entryBody(" BoundingRadius=\"1O\"", ""), entryBody(" BoundingRadius=\"1\"", ""),
         ":4:34: BoundingRadius \"1O\" is not a number; read as 1"},
        {"FIFA2005", entryBody(" BoundingRadius=\"1e39\"", ""), entryBody(" BoundingRadius=\"inf\"", ""),
         ":4:34: BoundingRadius \"1e39\" is too large for a float; read as inf"},
        {"FIFA2005", entryBody(" BoundingCenter=\"0;1.5;-2\"", ""), entryBody("", ""),
         ":4:34: BoundingCenter \"0;1.5;-2\" is not three numbers; read as 0,0,0"},
        {"FIFA2005", entryBody(" BoundingCenter=\"1,abc,3\"", ""), entryBody(" BoundingCenter=\"1,0,3\"", ""),
         ":4:34: BoundingCenter \"1,abc,3\" is not three numbers; read as 1,0,3"},
        {"FIFA2005", entryBody(" BoundingCenter=\"1e39,2,3\"", ""), entryBody(" BoundingCenter=\"0,2,3\"", ""),
         ":4:34: BoundingCenter \"1e39,2,3\" has a number too large for a float; read as 0,2,3"},
        {"FIFA2005", entryBody(" BoundingCenter=\"1,,3\"", ""), entryBody(" BoundingCenter=\"1,0,3\"", ""),
         ":4:34: BoundingCenter \"1,,3\" is not three numbers; read as 1,0,3"},
        {"FIFA2005", entryBody(" BoundingCenter=\"1,2,3&#10;4\"", ""), entryBody(" BoundingCenter=\"1,2,3\"", ""),
         ":4:34: BoundingCenter \"1,2,3\n4\" is not three numbers; read as 1,2,3"},
        // FIFA06 accessors are numbers.
        {"FIFA06", entryBody("", "            <TransformAccessor>five</TransformAccessor>\n"), entryBody("", ""),
         ":5:13: <TransformAccessor> \"five\" is not a number; read as no accessor"},
        {"FIFA06", entryBody("", "            <TransformAccessor>12abc</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>12</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"12abc\" is not a number; read as 12"},
        // Bytes beside the digits (":" and "/") are no digits, wherever they stand.
        {"FIFA06", entryBody("", "            <TransformAccessor>12:4</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>12</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"12:4\" is not a number; read as 12"},
        {"FIFA06", entryBody("", "            <TransformAccessor>1234567:</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>1234567</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"1234567:\" is not a number; read as 1234567"},
        {"FIFA06", entryBody("", "            <TransformAccessor>/234</TransformAccessor>\n"), entryBody("", ""),
         ":5:13: <TransformAccessor> \"/234\" is not a number; read as no accessor"},
        {"FIFA06", entryBody("", "            <TransformAccessor>99999999999</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>1215752191</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"99999999999\" does not fit 32 bits; read as 1215752191"},
        {"FIFA06", entryBody("", "            <TransformAccessor>4294967296</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>0</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"4294967296\" does not fit 32 bits; read as 0"},
        {"FIFA06", entryBody("", "            <TransformAccessor>-2147483649</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>2147483647</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"-2147483649\" does not fit 32 bits; read as 2147483647"},
        {"FIFA06", entryBody("", "            <DrawStatusAccessor>18446744073709551615</DrawStatusAccessor>\n"),
         entryBody("", "            <DrawStatusAccessor>4294967295</DrawStatusAccessor>\n"),
         ":5:13: <DrawStatusAccessor> \"18446744073709551615\" does not fit 32 bits; read as -1"},
        {"FIFA06", entryBody("", "            <TransformAccessor>-18446744073709551615</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>1</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> \"-18446744073709551615\" does not fit 32 bits; read as 1"},
        {"FIFA06", entryBody("", "            <PoseAccessor>99999999999999999999</PoseAccessor>\n"), entryBody("", ""),
         ":5:13: <PoseAccessor> \"99999999999999999999\" does not fit 64 bits; read as no accessor"},
        // Calls of entries by name.
        {"FIFA2005", withCall(noCalls, "gaol"), withCall(noCalls, "crowd"),
         ":8:20: TargetEntry \"gaol\" names no scene entry; the call goes to the first entry"},
        {"FIFA2005",
         withCall("    <SceneEntries>\n        <SceneEntry Name=\"goal\"/>\n        <SceneEntry Name=\"goal\"/>\n    "
                  "</SceneEntries>\n",
                  "goal"),
         std::nullopt, ":8:20: TargetEntry \"goal\" names 2 scene entries; the first of them is called"},
        // Each call's target is told at its own call; an empty one names no entry to check.
        {"FIFA2005",
         "    <SceneEntries>\n        <SceneEntry Name=\"goal\"/>\n        <SceneEntry Name=\"goal\"/>\n    </SceneEntries>\n"
         "    <SceneCalls>\n        <SceneCall TargetEntry=\"gaol\"></SceneCall>\n"
         "        <SceneCall TargetEntry=\"\"></SceneCall>\n        <SceneCall TargetEntry=\"goal\"></SceneCall>\n"
         "    </SceneCalls>\n",
         std::nullopt,
         ":8:20: TargetEntry \"gaol\" names no scene entry; the call goes to the first entry\n"
         ":10:20: TargetEntry \"goal\" names 2 scene entries; the first of them is called"},
        // A callback beside a TargetEntry.
        {"FIFA2005",
         "    <SceneCalls>\n        <SceneCall TargetEntry=\"\"><CallbackAccessor>bar</CallbackAccessor></SceneCall>\n"
         "    </SceneCalls>\n",
         "    <SceneCalls>\n        <SceneCall TargetEntry=\"\"></SceneCall>\n    </SceneCalls>\n",
         ":4:35: <CallbackAccessor> in <SceneCall> is ignored, because the call has a TargetEntry attribute"},
        {"FIFA2005",
         noCalls + "    <SceneCalls>\n        <SceneCall TargetEntry=\"crowd\">\n"
                   "            <CallbackAccessor>bar</CallbackAccessor>\n        </SceneCall>\n    </SceneCalls>\n",
         withCall(noCalls, "crowd"),
         ":9:13: <CallbackAccessor> in <SceneCall> is ignored, because the call has a TargetEntry attribute"},
        // Tags and list types that do not fit.
        {"FIFA2005", withTag("DIFFS"), withTag("DIFF"),
         ":8:44: TargetTag \"DIFFS\" is longer than four bytes; only \"DIFF\" is stored"},
        {"FIFA2005", withVarType("list{1,x,2}"), withVarType("list{1,2}"),
         ":4:54: VarType list item \"x\" is not a number; it is left out"},
        {"FIFA2005", withVarType("list{4294967296}"), withVarType("list{0}"),
         ":4:54: VarType list item \"4294967296\" does not fit 32 bits; stored as 0"},
        {"FIFA2005", withVarType("list { 18446744073709551615,-18446744073709551615 }"), withVarType("list { -1,1 }"),
         ":4:54: VarType list item \"18446744073709551615\" does not fit 32 bits; stored as -1\n"
         ":4:54: VarType list item \"-18446744073709551615\" does not fit 32 bits; stored as 1"},
        {"FIFA2005", withVarType("list [1,2,3]"), withVarType("list {  }"),
         ":4:54: VarType text \"[1,2,3]\" is left out: the list has no \"{\""},
        {"FIFA2005", withVarType("listx{1}"), withVarType("list{1}"),
         ":4:54: VarType text \"x\" before the list's \"{\" is left out"},
        {"FIFA2005", withVarType("list {1,2} {3}"), withVarType("list {1,2}"),
         ":4:54: VarType text \"{3}\" after the list's \"}\" is left out"},
        {"FIFA2005", withVarType("list {1,2&#10;,3}"), withVarType("list {1,2}"),
         ":4:54: VarType text \",3\" after a line break in the list is left out"},
        // Text where none is read, and line breaks typed into accessor names.
        {"FIFA2005", entryBody("", "            stray\n"), entryBody("", ""), ":5:13: text in <SceneEntry> is ignored"},
        // A text is placed at its first character as it stands, after CR LF
        // line ends and before a character reference.
        {"FIFA2005", entryBody("", "\r\n            stray\r\n"), entryBody("", ""),
         ":6:13: text in <SceneEntry> is ignored"},
        {"FIFA2005", "    <SceneEntries>\r\n\r\n\r\n        junk\r\n    </SceneEntries>\r\n",
         "    <SceneEntries>\n    </SceneEntries>\n", ":6:9: text in <SceneEntries> is ignored"},
        {"FIFA2005", entryBody("", "            &#32;stray\n"), entryBody("", ""),
         ":5:13: text in <SceneEntry> is ignored"},
        {"FIFA2005", entryBody("", "            <TransformAccessor>\nXFORM</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>&#10;XFORM</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> text begins with a line break, which is part of the accessor name"},
        {"FIFA2005", entryBody("", "            <TransformAccessor>XFORM\n            </TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>XFORM&#10;            </TransformAccessor>\n"),
         ":5:13: <TransformAccessor> text ends with a line break, which is part of the accessor name"},
        // Blanks and tabs before a line break are passed over; typed as
        // references, neither is told about.
        {"FIFA2005", entryBody("", "            <TransformAccessor> \t\nXFORM</TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>&#32;&#9;&#10;XFORM</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> text begins with a line break, which is part of the accessor name"},
        {"FIFA2005", entryBody("", "            <TransformAccessor><![CDATA[\nXFORM]]></TransformAccessor>\n"),
         entryBody("", "            <TransformAccessor>&#10;XFORM</TransformAccessor>\n"),
         ":5:13: <TransformAccessor> text begins with a line break, which is part of the accessor name"},
        {"FIFA2005",
         entryBody("", "            <TransformAccessor>\n                XFORM\n            </TransformAccessor>\n"),
         entryBody("",
                   "            <TransformAccessor>&#10;                XFORM&#10;            </TransformAccessor>\n"),
         ":5:13: <TransformAccessor> text begins with a line break, which is part of the accessor name\n"
         ":5:13: <TransformAccessor> text ends with a line break, which is part of the accessor name"},
        {"FIFA2005", "    <Layout Type=\"FIFA2003\"/>\n", "", ":3:5: second <Layout> in <SceneFile> is ignored"},
    };
}

// A row with a plain body is compiled twice. Equal files show that the slip is read as the warning
// says, and the silence of the plain body shows that the warning comes from the slip alone.
TEST(ReadingWarnings, EachSlipIsToldAtItsPlaceAndReadAsBefore)
{
    std::size_t compared = 0;
    // The range is the returned vector itself, which lives until the loop ends, so the reference
    // to a row stays valid through its turn.
    for (const WarningCase& c : warningCases()) {
        SCOPED_TRACE(c.body);
        Warnings warnings;
        const std::vector<std::uint8_t> file = compileDocument(documentOf(c.type, c.body), warnings);
        // warningLines ends its last line with a break too, which the expected texts leave off.
        EXPECT_EQ(warningLines(warnings), c.expected + "\n");
        // The rows with two entries of one name have no plain body; their warnings have been
        // checked above all the same.
        if (!c.plain) continue;
        Warnings none;
        // The whole files are compared, so a difference outside the field with the slip fails the
        // case as well.
        EXPECT_EQ(compileDocument(documentOf(c.type, *c.plain), none), file);
        EXPECT_EQ(warningLines(none), "");
        ++compared;
    }
    // Guards the table itself: if many rows lost their plain body, the comparison would be skipped
    // for them without notice.
    EXPECT_GT(compared, 30u);
}

// What Kelpdump writes, and what the format holds, reads without a word.
TEST(ReadingWarnings, DocumentsAsKelpdumpWritesThemReadSilently)
{
    // Several values lie at the edge of what is accepted. An accessor may be as low as
    // -2147483648, the smallest signed word, or as high as 4294967295, the largest unsigned one.
    // For the sphere nan, inf and 1.4013e-45, the smallest positive float, are numbers. Empty
    // attributes are no slip, a comment after an accessor is not stray text, and a line break
    // typed as a character reference is taken as meant.
    const std::pair<std::string_view, std::string> cases[] = {
        {"FIFA06", entryBody("", "            <TransformAccessor>NULL</TransformAccessor>\n")},
        {"FIFA06",
         entryBody("", "            <TransformAccessor>-2</TransformAccessor> <!-- FIFA10.exe @9C887C -->\n")},
        {"FIFA06", entryBody("", "            <TransformAccessor>12345678</TransformAccessor>\n"
                                 "            <DrawStatusAccessor>-1234</DrawStatusAccessor>\n")},
        {"FIFA06", entryBody("", "            <TransformAccessor>-2147483648</TransformAccessor>\n"
                                 "            <DrawStatusAccessor>4294967295</DrawStatusAccessor>\n")},
        {"FIFA2005",
         entryBody(" PoolName=\"\" ObjectId=\"-5\" BoundingCenter=\"0,1.5,-2\" BoundingRadius=\"nan\" RenderSlot=\"3\"",
                   "            <TransformAccessor>NULL</TransformAccessor>\n")},
        {"FIFA2005", entryBody(" BoundingCenter=\"inf,-inf,1.4013e-45\" BoundingRadius=\"\"", "")},
        {"FIFA2005", entryBody("", "            <TransformAccessor>a&#10;b&#10;</TransformAccessor>\n")},
        {"FIFA2005",
         "    <DebugEntries>\n        <DebugEntry VarName=\"v\" LayerName=\"\" VarType=\"list { 1,-2,2147483647 }\">\n"
         "            <ValueAccessor>NULL</ValueAccessor>\n        </DebugEntry>\n    </DebugEntries>\n"},
        {"FIFA2005", "    <SceneCalls>\n        <SceneCall TargetEntry=\"\"></SceneCall>\n    </SceneCalls>\n"},
        {"FIFA2005", "    <SceneCalls>\n        <SceneCall>\n            <CallbackAccessor>CB</CallbackAccessor>\n"
                     "        </SceneCall>\n    </SceneCalls>\n"},
        {"FIFA2005",
         "    <DebugEntries>\n        <DebugEntry VarName=\"v\" LayerName=\"\" VarType=\"list {  }\">\n"
         "            <ValueAccessor>NULL</ValueAccessor>\n        </DebugEntry>\n    </DebugEntries>\n"},
    };
    for (const auto& [type, body] : cases) {
        SCOPED_TRACE(body);
        Warnings warnings;
        // The compiled file is not looked at. Compiling, and not just reading, lets a warning that
        // arises after the reading show up as well.
        compileDocument(documentOf(type, body), warnings);
        EXPECT_EQ(warningLines(warnings), "");
    }
}

// A file is read again for the places of its warnings, as it was before
// parsing changed it; a CR LF line end counts as one.
TEST(ReadingWarnings, AFileIsPlacedAsItsTextStands)
{
    const TempDir dir;
    std::string document =
        documentOf("FIFA2005", entryBody(" Colour=\"red\"", "            <Kind/>\n            stray\n"));
    // Puts a CR before each LF. The step of 2 passes both the new CR and the LF behind it: the
    // first LF is at 11, moves to 12, and the search goes on from 13. A step of 1 would find the
    // same LF again and not end.
    for (std::size_t at = 0; (at = document.find('\n', at)) != std::string::npos; at += 2) document.insert(at, "\r");
    writeFile(dir / "scene.xml", document);
    Warnings warnings;
    readSceneDocument(dir / "scene.xml", warnings);
    EXPECT_EQ(warningLines(warnings), ":4:34: unknown attribute Colour of <SceneEntry>\n"
                                      ":5:13: unknown element <Kind> in <SceneEntry>\n"
                                      ":6:13: text in <SceneEntry> is ignored\n");
}

// A document in UTF-16 is placed by its characters, as load errors are. A
// surrogate that is not part of a pair is a character of the text, though
// the parse drops it.
TEST(ReadingWarnings, ADocumentInUtf16IsPlacedByCharacters)
{
    // The @ holds the place of the unit under test. It occurs nowhere else in the document, so the
    // loop below can replace it wherever it meets one.
    const std::string document =
        documentOf("FIFA2005", entryBody(" PoolName=\"@\" Colour=\"red\"", "            <Kind/>\n"));
    // U+00E9 (two bytes in UTF-8), a lone high and a lone low surrogate
    // (none).
    for (const std::uint16_t unit : {0x00E9, 0xD800, 0xDC00}) {
        SCOPED_TRACE(unit);
        std::string utf16 = "\xFF\xFE";  // byte-order mark, little-endian
        for (const char c : document) {
            // The other characters are ASCII, so their code is their UTF-16 unit as it stands.
            const std::uint16_t written = c == '@' ? unit : static_cast<std::uint16_t>(c);
            // The low byte goes first, as the mark announces: the unit D800 is written as 00 D8.
            utf16 += static_cast<char>(written & 0xFF);
            utf16 += static_cast<char>(written >> 8);
        }
        Warnings warnings;
        compileDocument(utf16, warnings);
        // PoolName="@" and a blank are 13 characters.
        EXPECT_EQ(warningLines(warnings), ":4:47: unknown attribute Colour of <SceneEntry>\n"
                                          ":5:13: unknown element <Kind> in <SceneEntry>\n");
    }
}

// A document of very many slips keeps the first ones and counts the rest,
// so that the number of warnings stays true.
TEST(ReadingWarnings, VeryManyAreCountedBeyondTheListedOnes)
{
    std::string inside;
    // Five more than are listed. Building on the constant keeps the expectations below right when
    // the limit is changed.
    const std::size_t slips = DocumentFindings::kMostListed + 5;
    for (std::size_t k = 0; k < slips; ++k) inside += "<X/>";
    Warnings warnings;
    compileDocument(documentOf("FIFA2005", entryBody("", inside + "\n")), warnings);
    // Slips that are only counted still give one warning each, so the size equals the number of
    // slips.
    ASSERT_EQ(warnings.size(), slips);
    EXPECT_EQ(warnings.front().location + ": " + warnings.front().message, ":5:1: unknown element <X> in <SceneEntry>");
    // The last listed slip has the index kMostListed - 1 = slips - 6, and 4 * (slips - 6) + 1 = 4
    // * slips - 23.
    EXPECT_EQ(warnings[DocumentFindings::kMostListed - 1].location, ":5:" + std::to_string(4 * slips - 23));
    // A slip beyond the limit has no place and a fixed message, so nothing in it tells which slip
    // it was.
    EXPECT_EQ(warnings.back().location + ": " + warnings.back().message, ": (not listed)");
}

// A list container is checked before its items are read: of a document of
// very many slips, those of the container are listed before those inside
// an item that stands before them.
TEST(ReadingWarnings, AListContainerIsCheckedBeforeItsItems)
{
    // Exactly as many as can be listed, so the strays alone fill the list and one further finding
    // has to go unlisted.
    std::string strays;
    for (std::size_t k = 0; k < DocumentFindings::kMostListed; ++k) strays += "<X/>";
    Warnings warnings;
    compileDocument(documentOf("FIFA2005", "    <SceneEntries>\n        <SceneEntry Name=\"a\" Colour=\"red\"/>\n" +
                                               strays + "\n    </SceneEntries>\n"),
                    warnings);
    ASSERT_EQ(warnings.size(), DocumentFindings::kMostListed + 1);
    EXPECT_EQ(warnings.front().location + ": " + warnings.front().message,
              ":5:1: unknown element <X> in <SceneEntries>");
    // The last stray has the index kMostListed - 1, so its column is 4 * (kMostListed - 1) + 1 = 4
    // * kMostListed - 3.
    EXPECT_EQ(warnings[DocumentFindings::kMostListed - 1].location,
              ":5:" + std::to_string(4 * DocumentFindings::kMostListed - 3));
    EXPECT_EQ(warnings.back().location + ": " + warnings.back().message, ": (not listed)");
}

// The findings are reported in the order of their places (those at one
// place in the order they were found), then the unlisted ones, then the
// refusal is raised at its place.
TEST(ReadingWarnings, FindingsAreReportedInTheOrderOfTheirPlaces)
{
    const std::string_view text = "<SceneFile>\r\n  <Layout/>\n";
    DocumentFindings findings;
    // Given out of order, with two findings at offset 15, to show both the sorting by place and
    // that second stays before third.
    findings.warnings = {{15, "second"}, {0, "first"}, {15, "third"}};
    // Comes out as one warning without a place, behind the three that have one.
    findings.unlisted = 1;
    Warnings warnings;
    // The landmarks must be those of the text that the offsets of the findings refer to, since
    // they turn the offsets into lines and columns.
    reportFindings(findings, landmarksOf(text, pugi::encoding_utf8), warnings);
    EXPECT_EQ(warningLines(warnings), ":1:1: first\n:2:3: second\n:2:3: third\n: (not listed)\n");

    findings.refusal = DocumentFinding{14, "no scene layout: <SceneFile> has no <Layout>"};
    // Emptied so that the count at the end comes from the second call alone.
    warnings.clear();
    try {
        reportFindings(findings, landmarksOf(text, pugi::encoding_utf8), warnings);
        // Without a refusal reportFindings returns normally, as in the first call; with one,
        // returning is an error.
        ADD_FAILURE() << "not refused";
    } catch (const ConversionFailure& refused) {
        EXPECT_EQ(refused.location + ": " + refused.what(), ":2:2: no scene layout: <SceneFile> has no <Layout>");
    }
    // Three listed findings and one unlisted: the warnings have reached the caller's list by the
    // time the exception leaves.
    EXPECT_EQ(warnings.size(), 4u);
}

}  // namespace

// The attributes by which an editor finds a document's schema belong to the
// root alone, under the prefix bound to the schema-instance namespace; the
// document then reads as without them.
TEST(ReadingWarnings, TheRootNamesItsSchemaWithoutAWarning)
{
    // Begins with a blank so that it can be put straight after an element's name.
    const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    // What counts is the namespace a prefix is bound to, not its spelling: s serves as well as
    // xsi, while an xsi that is undeclared or bound to another namespace makes its attributes
    // unknown. The right binding covers the two schema location attributes and its own
    // declaration, but not xsi:type, and a default namespace is told about too.
    const std::pair<std::string, std::string> cases[] = {
        {"<SceneFile" + xsi + " xsi:noNamespaceSchemaLocation=\"FIFA2005.xsd\">", ""},
        {"<SceneFile" + xsi + " xsi:schemaLocation=\"urn:kelp FIFA2005.xsd\">", ""},
        {"<SceneFile xmlns:s=\"http://www.w3.org/2001/XMLSchema-instance\" s:noNamespaceSchemaLocation=\"a.xsd\">", ""},
        {"<SceneFile" + xsi + ">", ""},
        {"<SceneFile xsi:noNamespaceSchemaLocation=\"a.xsd\">",
         ":1:12: unknown attribute xsi:noNamespaceSchemaLocation of <SceneFile>\n"},
        {"<SceneFile xmlns:xsi=\"http://www.w3.org/2001/XMLSchema\" xsi:schemaLocation=\"a.xsd\">",
         ":1:12: unknown attribute xmlns:xsi of <SceneFile>\n:1:57: unknown attribute xsi:schemaLocation of <SceneFile>\n"},
        {"<SceneFile" + xsi + " xsi:type=\"a\">", ":1:66: unknown attribute xsi:type of <SceneFile>\n"},
        {"<SceneFile xmlns=\"urn:kelp\">", ":1:12: unknown attribute xmlns of <SceneFile>\n"},
    };
    const std::string document = documentOf("FIFA2005", entryBody("", ""));
    Warnings none;
    const std::vector<std::uint8_t> file = compileDocument(document, none);
    // An ASSERT, because a base document that already warned would spoil the expected warnings of
    // all the cases.
    ASSERT_TRUE(none.empty());
    for (const auto& [root, expected] : cases) {
        SCOPED_TRACE(root);
        Warnings warnings;
        // Cuts off the plain root tag, the first 11 characters, and puts the tag of the case in
        // its place. The line break behind it stays, so the later lines keep their numbers. The
        // file must be the same even where a warning is expected.
        EXPECT_EQ(compileDocument(root + document.substr(std::string_view("<SceneFile>").size()), warnings), file);
        EXPECT_EQ(warningLines(warnings), expected);
    }
    // On another element they mean nothing.
    std::string onLayout = document;
    // Replacing 0 characters inserts the text, and adding 7, the length of the bracket and the
    // name Layout, puts it right behind the name.
    onLayout.replace(onLayout.find("<Layout") + 7, 0, xsi);
    Warnings warnings;
    compileDocument(onLayout, warnings);
    // Four blanks, the 7 characters of the bracket and name, and a blank come first, so the
    // attribute is at column 13.
    EXPECT_EQ(warningLines(warnings), ":2:13: unknown attribute xmlns:xsi of <Layout>\n");
}
