// A loaded scene owns its memory: each read gives a new one, the XML
// library's allocation functions are its own again after a read, and under
// AddressSanitizer a use of the model after its scene is gone is reported.

#include "compiler/read_scene_document.h"

#include "common/address_sanitizer.h"
#include "common/conversion_failure.h"
#include "compiler/xml_tree_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Each name serves twice, as the entry's name and as its first accessor text, while the second
// accessor text is the same in every entry. Names go in unescaped, so they must hold no quotes,
// "<" or "&".
std::string documentWithEntries(std::string_view type, std::initializer_list<std::string_view> names)
{
    std::string xml = "<SceneFile><Layout Type=\"" + std::string(type) + "\"/><SceneEntries>";
    for (std::string_view name : names) {
        xml += "<SceneEntry Name=\"" + std::string(name) + "\"><DrawStatusAccessor>" + std::string(name) +
               "</DrawStatusAccessor><KValueAccessor>shared</KValueAccessor></SceneEntry>";
    }
    return xml + "</SceneEntries></SceneFile>";
}

// Callers pass a temporary string that is gone after the statement, so the tests that go on using
// the scene rely on it keeping no view into the XML. Warnings are dropped; a failed read throws.
std::unique_ptr<LoadedScene> read(std::string_view xml)
{
    Warnings warnings;
    return readSceneDocument(xml, warnings);
}

// The second read neither changes nor shares anything of the first, and
// each numbers its own accessor texts from 0.
TEST(LoadedScene, EachReadGivesANewSceneAndLeavesTheOthersAlone)
{
    const auto first = read(documentWithEntries("FIFA2004", {"a", "b"}));
    const auto second = read(documentWithEntries("FIFA06", {"c", "d", "e"}));
    ASSERT_NE(first, second);

    // The first scene is checked only now, after the second read, so that anything the second read
    // overwrote would show.
    ASSERT_EQ(first->model.SceneEntries.size(), 2u);
    EXPECT_EQ(first->version, SceneVersion::FIFA2004);
    EXPECT_EQ(first->model.SceneEntries[0].fields[EntryField::NameOffset].text(), "a");
    EXPECT_EQ(first->model.SceneEntries[1].fields[EntryField::NameOffset].text(), "b");
    ASSERT_EQ(second->model.SceneEntries.size(), 3u);
    EXPECT_EQ(second->version, SceneVersion::FIFA06);
    EXPECT_EQ(second->model.SceneEntries[2].fields[EntryField::NameOffset].text(), "e");

    // "a" 0, "shared" 1, "b" 2 in the first; "c" 0, "shared" 1, ... in the second.
    EXPECT_EQ(first->model.SceneEntries[0].fields[EntryField::DrawStatusAccessor].text().number(), 0u);
    EXPECT_EQ(first->model.SceneEntries[0].fields[EntryField::KValueAccessor].text().number(), 1u);
    // The second "shared" gets the number of the first one again, which is why "b" below is 2 and
    // not 3.
    EXPECT_EQ(first->model.SceneEntries[1].fields[EntryField::KValueAccessor].text().number(), 1u);
    EXPECT_EQ(first->model.SceneEntries[1].fields[EntryField::DrawStatusAccessor].text().number(), 2u);
    EXPECT_EQ(second->model.SceneEntries[0].fields[EntryField::DrawStatusAccessor].text(), "c");
    EXPECT_EQ(second->model.SceneEntries[0].fields[EntryField::DrawStatusAccessor].text().number(), 0u);
    // In the second scene "c" is 0, "shared" 1, "d" 2 and "e" 3.
    EXPECT_EQ(second->model.SceneEntries[2].fields[EntryField::DrawStatusAccessor].text().number(), 3u);
    // Two entries have four accessor texts, but "shared" counts once, which leaves 3; the three
    // entries of the other scene have six and leave 4.
    EXPECT_EQ(first->accessorTexts.size(), 3u);
    EXPECT_EQ(second->accessorTexts.size(), 4u);

    // Equal texts of one scene are one copy.
    EXPECT_EQ(first->model.SceneEntries[0].fields[EntryField::KValueAccessor].text().text().data(),
              first->model.SceneEntries[1].fields[EntryField::KValueAccessor].text().text().data());
}

TEST(LoadedScene, TheXmlLibrarysAllocationFunctionsAreRestoredAfterEveryRead)
{
    // These functions are global to the XML library, so a read that left its own in place would
    // affect every later document in the process.
    const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
    const pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
    read(documentWithEntries("FIFA2005", {"x"}));
    // The root element is never closed, so the read throws, and the functions must be restored on
    // that way out too.
    EXPECT_THROW(read("<SceneFile>"), ConversionFailure);
    EXPECT_EQ(pugi::get_memory_allocation_function(), allocate);
    EXPECT_EQ(pugi::get_memory_deallocation_function(), deallocate);

    // Scopes nest: an inner one gives back the outer one's functions.
    DocumentMemory outer(1 << 20);
    DocumentMemory inner(1 << 20);
    {
        const XmlTreeMemory outerInUse(outer);
        const pugi::allocation_function outerAllocate = pugi::get_memory_allocation_function();
        EXPECT_NE(outerAllocate, allocate);
        {
            const XmlTreeMemory innerInUse(inner);
            // Declared after the scope object and so destroyed before it: the document must free
            // its tree while the functions that allocated it are still set.
            pugi::xml_document xml;
            EXPECT_TRUE(xml.load_string("<a><b>text</b></a>"));
        }
        EXPECT_EQ(pugi::get_memory_allocation_function(), outerAllocate);
        // A second parse shows that the outer functions not only are set again but still work once
        // the inner scope has ended.
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string("<a><b>text</b></a>"));
        EXPECT_STREQ(xml.child("a").child_value("b"), "text");
    }
    EXPECT_EQ(pugi::get_memory_allocation_function(), allocate);
    EXPECT_EQ(pugi::get_memory_deallocation_function(), deallocate);
}

// Death tests: the sanitizer's report ends the child process.
class UseAfterRelease : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the sanitizer, reading released memory is undefined and need not end the child,
        // so there would be no report to match.
        if (!kAddressSanitizer) GTEST_SKIP() << "only builds with AddressSanitizer see it";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(UseAfterRelease, OfAModelListIsASanitizerReport)
{
    // The reference is taken while the scene lives and read after the reset. Printing the word
    // keeps the read from being optimised away.
    EXPECT_DEATH(
        {
            auto scene = read(documentWithEntries("FIFA2004", {"a"}));
            const SceneEntry& entry = scene->model.SceneEntries[0];
            scene.reset();
            std::printf("%u\n", entry.fields.word(EntryField::ObjectId));
        },
        "AddressSanitizer: use-after-poison");
}

TEST_F(UseAfterRelease, OfAModelTextIsASanitizerReport)
{
    // The view copies only a pointer and a length, so it outlives the scene while its characters
    // do not. Reading name[0] is what touches the released memory; the name "a" is not empty, so
    // that index is in range.
    EXPECT_DEATH(
        {
            auto scene = read(documentWithEntries("FIFA2004", {"a"}));
            const std::string_view name = scene->model.SceneEntries[0].fields[EntryField::NameOffset].text();
            scene.reset();
            std::printf("%c\n", name[0]);
        },
        "AddressSanitizer: use-after-poison");
}

}  // namespace
