// Over generated scenes in every layout, with and without address comments:
// every document Kelpdump writes compiles without a warning, except those
// that report one of the format's own losses, and every element and
// attribute it prints is one that the name table has at that place.

#include "scene/document_names.h"
#include "scene/document_tree.h"
#include "scene_round_trip.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>

namespace {

constexpr std::uint64_t kSeeds = 60;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The warnings that report what the format cannot hold: a call of an entry
// whose name several entries have, or none (the marker Kelpdump prints for
// a call past the entries), and list items that do not fit 32 bits.
bool reportsAFormatLoss(const Warning& warning)
{
    return contains(warning.message, " scene entries; the first of them is called") ||
           contains(warning.message, " names no scene entry; the call goes to the first entry") ||
           (contains(warning.message, "VarType list item") && contains(warning.message, " does not fit 32 bits"));
}

// Kelpdump's documents of generated scenes: each layout, both kinds of
// scenes (with and without the format's losses), with and without a base
// address.
template <typename UseDocument>
void forEachKelpdumpDocument(SceneVersion version, UseDocument useDocument)
{
    const GameModule withComments{.ModuleName = "FIFA10.exe", .BaseAddress = 0x9C8868};
    for (const bool avoidLosses : {true, false}) {
        for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
            GeneratedScene scene = generateScene(seed, version, {.avoidFormatLosses = avoidLosses});
            const std::vector<std::uint8_t> compiled = compileModel(scene);
            for (const GameModule& module : {GameModule{}, withComments}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + (avoidLosses ? "" : ", with losses") +
                             (module.BaseAddress != 0 ? ", with addresses" : ""));
                useDocument(decompileToText(compiled, module));
            }
        }
    }
}

class KelpdumpDocuments : public testing::TestWithParam<SceneVersion> {};

TEST_P(KelpdumpDocuments, CompileWithoutWarningsButTheFormatsLosses)
{
    std::size_t documents = 0;
    std::size_t commented = 0;
    std::size_t losses = 0;
    forEachKelpdumpDocument(GetParam(), [&](const std::string& document) {
        Warnings warnings;
        compileDocument(document, warnings);
        for (const Warning& warning : warnings) {
            if (reportsAFormatLoss(warning)) {
                ++losses;
            } else {
                ADD_FAILURE() << warning.location << ": " << warning.message << "\n" << document;
            }
        }
        ++documents;
        if (contains(document, "<!--")) ++commented;
    });
    EXPECT_EQ(documents, 4 * kSeeds);
    // Address comments come with FIFA06 only.
    if (GetParam() == SceneVersion::FIFA06) {
        EXPECT_GT(commented, 0u);
    }
    RecordProperty("documents", static_cast<int>(documents));
    RecordProperty("lossWarnings", static_cast<int>(losses));
}

// Which names of the tables a walk over documents met, by "<table>/<name>".
struct NamesMet {
    std::set<std::string> met;
    std::size_t count = 0;
};

void addNames(const NameTableView& table, std::string_view tableName, std::set<std::string>& names)
{
    for (const NameRowView& row : table.rows) {
        if (!row.name.empty()) names.insert(std::string(tableName) + "/" + std::string(row.name));
    }
}

void checkItemElement(pugi::xml_node element, NamesMet& names);

// An element whose content is an accessor: a text, nothing else.
void checkAccessorElement(pugi::xml_node element)
{
    EXPECT_FALSE(element.first_attribute()) << element.name();
    for (pugi::xml_node child : element.children()) EXPECT_NE(child.type(), pugi::node_element) << element.name();
}

void checkElement(const NameTableView& table, pugi::xml_node element, std::string_view tableName, NamesMet& names)
{
    auto meet = [&](const NameRowView& row) {
        names.met.insert(std::string(tableName) + "/" + std::string(row.name));
        ++names.count;
    };
    auto rowNamed = [&](std::string_view name, bool attribute) {
        const std::size_t row = findRow(table, name, attribute);
        return row == NameTableView::kNoRow ? nullptr : &table.rows[row];
    };
    for (pugi::xml_attribute attribute : element.attributes()) {
        const NameRowView* row = rowNamed(attribute.name(), true);
        if (!row) {
            ADD_FAILURE() << "attribute " << attribute.name() << " of <" << element.name() << ">";
            continue;
        }
        meet(*row);
    }
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const NameRowView* row = rowNamed(child.name(), false);
        if (!row) {
            ADD_FAILURE() << "<" << child.name() << "> in <" << element.name() << ">";
            continue;
        }
        meet(*row);
        switch (row->kind) {
        case NameKind::Attribute: break;
        case NameKind::Accessor: checkAccessorElement(child); break;
        case NameKind::Element: checkItemElement(child, names); break;
        case NameKind::List:
        case NameKind::AccessorList:
            EXPECT_FALSE(child.first_attribute()) << child.name();
            for (pugi::xml_node item : child.children()) {
                if (item.type() != pugi::node_element) continue;
                EXPECT_EQ(item.name(), row->itemName) << "in <" << child.name() << ">";
                ++names.count;
                if (row->kind == NameKind::List) {
                    checkItemElement(item, names);
                } else {
                    checkAccessorElement(item);
                }
            }
            break;
        }
    }
}

// An element with a table of its own, found by the name its parent's table
// gives it.
void checkItemElement(pugi::xml_node element, NamesMet& names)
{
    const NameTableView* table = namesOfElement(element.name());
    if (!table) return ADD_FAILURE() << "no table for <" << element.name() << ">";
    checkElement(*table, element, element.name(), names);
}

// Every name the printer's templates write is in the table at its place,
// and between them the documents of all layouts print every name of every
// table.
TEST(KelpdumpDocumentNames, AreTheNamesOfTheTableAtTheirPlace)
{
    NamesMet names;
    for (const SceneVersion version : kAllSceneVersions) {
        forEachKelpdumpDocument(version, [&](const std::string& document) {
            pugi::xml_document xml;
            ASSERT_TRUE(xml.load_string(document.c_str()));
            const pugi::xml_node root = xml.document_element();
            ASSERT_EQ(root.name(), rowOf<kDocumentDescription>(DocumentField::SceneFile)->name);
            checkItemElement(root, names);
        });
    }
    std::set<std::string> tableNames;
    for (const ElementNames& element : kElementNames) addNames(element.names, element.element, tableNames);
    EXPECT_EQ(names.met, tableNames);
    EXPECT_GT(names.count, 10000u);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, KelpdumpDocuments, testing::ValuesIn(kAllSceneVersions),
                         [](const testing::TestParamInfo<SceneVersion>& info) {
                             return std::string(versionName(info.param));
                         });

}  // namespace
