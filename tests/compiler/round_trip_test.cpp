// A binary file that Kelppack wrote comes back byte for byte through
// Kelpdump and Kelppack, in every layout.

#include "compiler/compile_scene.h"
#include "decompiler/decompile_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A document with every record kind of `type`. Accessor texts are names
// (some of them shared, one made of white space), or numbers in FIFA06. None is null where the
// decompiler would print the null accessor as a name.
std::string richDocument(std::string_view type, bool numbers)
{
    // One count runs through the whole document, so accessor texts vary from place to place. The
    // operands of + may be evaluated in any order, so which element gets which number is up to the
    // compiler; the test compares a file only with its own round trip and does not depend on it.
    int next = 0;
    auto accessor = [&] {
        ++next;
        // Every third number is negative and small, the others are multiples of 1000: 2 gives
        // 2000, 3 gives -3.
        if (numbers) return next % 3 == 0 ? std::to_string(-next) : std::to_string(next * 1000);
        // Tested before the shared name, so call 28, a multiple of both 7 and 4, gives white
        // space. Character references keep the spaces and the tab explicit in the XML.
        if (next % 7 == 0) return std::string("&#32;&#9;&#32;");  // only white space
        // The text goes into the XML as it stands, so the ampersand must already be escaped here.
        return next % 4 == 0 ? std::string("Shared&amp;Name") : "Acc" + std::to_string(next);
    };
    auto element = [&](std::string_view name) {
        return "<" + std::string(name) + ">" + accessor() + "</" + std::string(name) + ">";
    };
    std::string xml = "<SceneFile><Layout Type=\"" + std::string(type) + "\" NumRenderSlots=\"-2\"/><SceneEntries>";
    for (int e = 0; e < 2; ++e) {
        xml += "<SceneEntry Name=\"entry&lt;" + std::to_string(e) + "&gt;&#9;x\" PoolName=\"pool&quot;" +
               std::to_string(e) + "\" ObjectId=\"-7\" RenderSlot=\"3\"";
        // Values that are hard to carry through text: in a 32-bit float -0 differs from 0 only in
        // its sign bit, 1e-40 is subnormal, and 123456789 rounds to 123456792. The second entry
        // leaves both attributes out.
        if (e == 0) xml += " BoundingCenter=\"1.2345678,-0,1e-40\" BoundingRadius=\"123456789\"";
        xml += ">";
        for (const char* name : {"DrawStatusAccessor", "TransformAccessor", "ObjectDataAccessor", "InitAccessor",
                                 "PreRenderAccessor", "PurgeAccessor", "ObjectIdAccessor", "PoseAccessor",
                                 "KValueAccessor"}) {
            if (e == 0) xml += element(name);  // the second entry has only null accessors
        }
        // Each list pairs a filled record with a sparse one: the second TexBlock has an empty name
        // and no children.
        xml += "<TexBlocks><TexBlock Name=\"tex\"><Textures><Texture NameFormat=\"t%d_%s\"><FormatArguments>" +
               element("FormatArgumentAccessor") + element("FormatArgumentAccessor") +
               "</FormatArguments></Texture><Texture NameFormat=\"(null)\"/></Textures><TextureAssignments>"
               "<TextureAssignment TargetTag=\"DIFF\">" + element("SourceTagAccessor") +
               "</TextureAssignment><TextureAssignment TargetTag=\"N\">" + element("SourceTagAccessor") +
               "</TextureAssignment></TextureAssignments></TexBlock><TexBlock Name=\"\"/></TexBlocks>";
        xml += "<ModelBlocks><ModelBlock NameFormat=\"model%d\" RenderSlot=\"-1\" Order=\"2\" LevelOfDetail=\"-3\">" +
               element("NearClipAccessor") + element("FarClipAccessor") + element("MorphWeightsAccessor") +
               element("MorphWeightsCountAccessor") + element("ModelTransformAccessor") +
               element("ModelDrawStatusAccessor") + element("ModelColorAccessor") + "<FormatArguments>" +
               element("FormatArgumentAccessor") + "</FormatArguments><LayerOptions><LayerOption LayerName=\"L1\">" +
               element("LayerStateAccessor") + "</LayerOption><LayerOption LayerName=\"L2\">" +
               element("LayerStateAccessor") + "</LayerOption></LayerOptions><Variables><Variable Name=\"V\">" +
               element("ValueAccessor") + "</Variable></Variables><LightConfig>" + element("Set1Accessor") +
               element("Set2Accessor") +
               element("InterpolateAccessor") + "</LightConfig></ModelBlock><ModelBlock NameFormat=\"(null)\"/>"
               "</ModelBlocks></SceneEntry>";
    }
    // TargetEntry must spell the name of the entry made with e = 1, escapes included. The list in
    // VarType mixes a negative number with 4294967295, the largest unsigned 32-bit value.
    xml += "</SceneEntries><SceneCalls><SceneCall TargetEntry=\"entry&lt;1&gt;&#9;x\"/><SceneCall>" +
           element("CallbackAccessor") + "</SceneCall></SceneCalls><DebugEntries>"
           "<DebugEntry VarName=\"v\" LayerName=\"L1\" VarType=\"list{1,-2,4294967295}\">" + element("ValueAccessor") +
           "</DebugEntry><DebugEntry VarName=\"w\" VarType=\"float\">" + element("ValueAccessor") +
           "</DebugEntry></DebugEntries><UnknownEntriesCL0405>" + element("UnknownAccessor") +
           element("UnknownAccessor") + "</UnknownEntriesCL0405></SceneFile>";
    return xml;
}

TEST(RoundTrip, CompiledFilesComeBackByteForByte)
{
    for (std::string_view type : {"FIFA2003", "FIFA2004", "FIFA2005", "CL0405", "FIFA06"}) {
        SCOPED_TRACE(std::string(type));
        const std::vector<std::uint8_t> compiled = compileDocument(richDocument(type, type == "FIFA06"));
        const std::string document = decompileToText(compiled, GameModule{});
        EXPECT_EQ(compileDocument(document), compiled) << document;
    }
}

}  // namespace
