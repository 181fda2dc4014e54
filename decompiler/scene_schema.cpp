/*
 * Writes the XML Schema of the scene document of one layout as text. sceneSchema keeps a list of
 * elements that begins with the root; writeElementType declares the type of each from its name
 * table, and writeChild appends the child elements it meets, so the list grows while it is walked.
 * Rows that the layout does not have are left out by inLayout. The simple types that attributes
 * and accessors refer to come last, from writeValueTypes, which works because XML Schema lets a
 * type be used before its declaration.
 */
#include "decompiler/scene_schema.h"

#include "scene/document_tree.h"

#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// A float as %g prints it, the texts of infinities and NaN included.
constexpr std::string_view kFloatPattern = R"(-?(inf|nan|[0-9]+(\.[0-9]+)?(e[+\-][0-9]+)?))";

// The types of the values, by the names the elements and attributes give
// them.
constexpr std::string_view kIntegerType = "Integer";
constexpr std::string_view kFloatType = "Float";
constexpr std::string_view kPointType = "Point";
constexpr std::string_view kAccessorType = "Accessor";
constexpr std::string_view kTagType = "Tag";
constexpr std::string_view kVariableTypeType = "VariableType";
// Built into XML Schema, hence the prefix; the other names here are declared by writeValueTypes
// and must match what it declares.
constexpr std::string_view kStringType = "xs:string";

struct SchemaText {
    std::string text;

    void line(int depth, std::string_view content)
    {
        // Two spaces for each level. A negative depth would turn into a huge count in the cast.
        text.append(2 * static_cast<std::size_t>(depth), ' ');
        text += content;
        text += '\n';
    }
};

// The leading space lets the result follow a tag name or another attribute directly. The value is
// not escaped, so it must hold no double quote, '<' or '&'.
std::string quotedAttribute(std::string_view name, std::string_view value)
{
    std::string result = " ";
    result += name;
    result += "=\"";
    result += value;
    result += '"';
    return result;
}

bool inLayout(const NameRowView& row, SceneVersion version)
{
    // A row without a name has no place in the document, even when the layout holds its field.
    return !row.name.empty() && row.readIn(version);
}

std::string_view typeOfValue(ValueKind kind)
{
    // There is no default, so that a compiler can warn about a new kind; the kinds that break out
    // reach the throw below.
    switch (kind) {
    case ValueKind::Word:
    // Plain words count as signed too, since the printer casts them to a signed 32-bit number:
    // 0xFFFFFFFF is written as -1.
    case ValueKind::Signed:
    case ValueKind::Count: return kIntegerType;
    case ValueKind::Float: return kFloatType;
    case ValueKind::Point: return kPointType;
    case ValueKind::Accessor: return kAccessorType;
    case ValueKind::Tag: return kTagType;
    case ValueKind::VariableType: return kVariableTypeType;
    case ValueKind::Offset:
    case ValueKind::NameReference:
    case ValueKind::EntryReference:
    case ValueKind::Marker: return kStringType;
    case ValueKind::Reserved:
    case ValueKind::List:
    case ValueKind::Record: break;
    }
    throw std::logic_error("a value of this kind is no attribute and no accessor");
}

// The one text a marker attribute has.
std::string_view markerText(const NameRowView& row, SceneVersion version)
{
    // Markers share one value kind, so they are told apart by the name of their row.
    if (row.name == rowOf<kLayoutDescription>(LayoutField::Type)->name) return versionName(version);
    if (row.name == rowOf<kLayoutDescription>(LayoutField::Version)->name) return kDocumentFormVersion;
    throw std::logic_error("a marker attribute without its text");
}

std::string occurs(const NameRowView& row)
{
    // Without minOccurs XML Schema takes 1, so a row that is always shown needs no attribute here.
    return row.shown == Shown::WhenSet ? quotedAttribute("minOccurs", "0") : std::string();
}

// The declaration of a child element of a row; `elementsWithTypes` gets
// every element whose type the schema declares after this one.
void writeChild(SchemaText& out, int depth, const NameRowView& row, std::vector<std::string_view>& elementsWithTypes)
{
    const std::string name = quotedAttribute("name", row.name);
    switch (row.kind) {
    // Attributes are declared after the sequence of children, in a pass of their own in
    // writeElementType.
    case NameKind::Attribute: return;
    case NameKind::Accessor:
        out.line(depth, "<xs:element" + name + quotedAttribute("type", kAccessorType) + occurs(row) + "/>");
        return;
    case NameKind::Element:
        // The type has the name of the element itself. Queuing that name is what gets the type
        // declared later; without it the reference would lead nowhere.
        out.line(depth, "<xs:element" + name + quotedAttribute("type", row.name) + occurs(row) + "/>");
        elementsWithTypes.push_back(row.name);
        return;
    case NameKind::List:
    case NameKind::AccessorList: {
        const bool accessors = row.kind == NameKind::AccessorList;
        // Items of an accessor list use the shared accessor type, so only the items of other lists
        // are queued for a type of their own.
        const std::string_view itemType = accessors ? kAccessorType : row.itemName;
        if (!accessors) elementsWithTypes.push_back(row.itemName);
        // Kelpdump writes a list only when it has items.
        out.line(depth, "<xs:element" + name + occurs(row) + ">");
        out.line(depth + 1, "<xs:complexType>");
        out.line(depth + 2, "<xs:sequence>");
        // With minOccurs left at its default of 1, a list element that is present must hold at
        // least one item.
        out.line(depth + 3, "<xs:element" + quotedAttribute("name", row.itemName) + quotedAttribute("type", itemType) +
                                quotedAttribute("maxOccurs", "unbounded") + "/>");
        out.line(depth + 2, "</xs:sequence>");
        out.line(depth + 1, "</xs:complexType>");
        out.line(depth, "</xs:element>");
        return;
    }
    }
}

void writeAttribute(SchemaText& out, int depth, const NameRowView& row, SceneVersion version)
{
    std::string declaration = "<xs:attribute" + quotedAttribute("name", row.name) +
                              quotedAttribute("type", typeOfValue(row.value)) +
                              quotedAttribute("use", row.shown == Shown::Always ? "required" : "optional");
    // A fixed value makes the schema refuse a document marked with another layout or form version.
    if (row.value == ValueKind::Marker) declaration += quotedAttribute("fixed", markerText(row, version));
    out.line(depth, declaration + "/>");
}

// The type of `element`, named as the element is: its children in the
// order of its table, then its attributes.
void writeElementType(SchemaText& out, std::string_view element, const NameTableView& names, SceneVersion version,
                      std::vector<std::string_view>& elementsWithTypes)
{
    // An element and its type can share a name because XML Schema keeps the two in separate name
    // spaces.
    out.line(1, "<xs:complexType" + quotedAttribute("name", element) + ">");
    bool anyChild = false;
    // Found out beforehand so that an element with attributes only gets no empty sequence.
    for (const NameRowView& row : names.rows) anyChild |= inLayout(row, version) && row.kind != NameKind::Attribute;
    if (anyChild) {
        out.line(2, "<xs:sequence>");
        for (const NameRowView& row : names.rows) {
            if (inLayout(row, version)) writeChild(out, 3, row, elementsWithTypes);
        }
        out.line(2, "</xs:sequence>");
    }
    // XML Schema wants the attributes of a complex type after its sequence, so the rows are walked
    // a second time.
    for (const NameRowView& row : names.rows) {
        if (inLayout(row, version) && row.kind == NameKind::Attribute) writeAttribute(out, 2, row, version);
    }
    out.line(1, "</xs:complexType>");
}

std::string patternFacet(std::string_view pattern)
{
    // A schema pattern has to match the whole value, so the patterns carry no anchors.
    return "<xs:pattern" + quotedAttribute("value", pattern) + "/>";
}

// The simple type `name`, which restricts `base` by `facet` (by nothing when
// it is empty), after a comment that says what its texts are.
void writeRestrictedType(SchemaText& out, std::string_view comment, std::string_view name, std::string_view base,
                         std::string_view facet)
{
    out.line(1, "<!-- " + std::string(comment) + " -->");
    out.line(1, "<xs:simpleType" + quotedAttribute("name", name) + ">");
    if (facet.empty()) {
        out.line(2, "<xs:restriction" + quotedAttribute("base", base) + "/>");
    } else {
        out.line(2, "<xs:restriction" + quotedAttribute("base", base) + ">");
        out.line(3, facet);
        out.line(2, "</xs:restriction>");
    }
    out.line(1, "</xs:simpleType>");
}

void writeValueTypes(SchemaText& out, SceneVersion version)
{
    // The base type sets the range and the pattern the spelling: 007, +5 and -0 are valid for
    // xs:int but refused here.
    writeRestrictedType(out, "A signed 32-bit number in decimal.", kIntegerType, "xs:int", patternFacet("0|-?[1-9][0-9]*"));
    writeRestrictedType(out, "A float: 1.5, -2, 1e+06, inf, -inf, nan or -nan.", kFloatType, kStringType,
                        patternFacet(kFloatPattern));
    // The alternatives of the float pattern stand inside its parentheses, so it can be joined with
    // commas as it is.
    std::string point(kFloatPattern);
    point += ',';
    point += kFloatPattern;
    point += ',';
    point += kFloatPattern;
    writeRestrictedType(out, "Three floats: x,y,z.", kPointType, kStringType, patternFacet(point));
    if (hasAccessorNameTable(version)) {
        writeRestrictedType(out, "A name of the file's accessor name table, or NULL.", kAccessorType, kStringType, {});
    } else {
        out.line(1, "<!-- An accessor's number, or NULL. -->");
        // A union takes a value that fits either member: the integer type, or the unnamed type
        // whose one text is NULL.
        out.line(1, "<xs:simpleType" + quotedAttribute("name", kAccessorType) + ">");
        out.line(2, "<xs:union" + quotedAttribute("memberTypes", kIntegerType) + ">");
        out.line(3, "<xs:simpleType>");
        out.line(4, "<xs:restriction" + quotedAttribute("base", kStringType) + ">");
        out.line(5, "<xs:enumeration value=\"NULL\"/>");
        out.line(4, "</xs:restriction>");
        out.line(3, "</xs:simpleType>");
        out.line(2, "</xs:union>");
        out.line(1, "</xs:simpleType>");
    }
    writeRestrictedType(out, "At most four characters.", kTagType, kStringType, "<xs:maxLength value=\"4\"/>");
    // Schema patterns have no lookahead, so "does not begin with list" is spelled out. The first
    // branch takes the empty text, l, li and lis; the second takes texts that leave "list" within
    // four characters, such as light at its g; the third takes the full list form. So listing is
    // refused, and a list without numbers has two spaces between its braces.
    writeRestrictedType(
        out, "A type name, or a list of numbers: list { 1,2,30 }.", kVariableTypeType, kStringType,
        patternFacet(R"((l(i(s)?)?)?|([^l]|l[^i]|li[^s]|lis[^t])[\s\S]*|list \{ (-?[0-9]+(,-?[0-9]+)*)? \})"));
}

}  // namespace

std::string sceneSchema(SceneVersion version)
{
    const std::string_view layout = versionName(version);
    const std::string_view root = rowOf<kDocumentDescription>(DocumentField::SceneFile)->name;
    SchemaText out;
    out.line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    // (A comment holds no "--": the option is written with one hyphen.)
    out.line(0, "<!-- The XML scene document of the " + std::string(layout) +
                    " layout, in the form Kelpdump writes it (Kelpdump -schema " + std::string(layout) + ").");
    out.line(0, "     Kelppack reads more leniently: it warns about what this schema refuses, or takes it as it is. -->");
    out.line(0, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)");
    out.line(1, "<xs:element" + quotedAttribute("name", root) + quotedAttribute("type", root) + "/>");
    std::vector<std::string_view> elementsWithTypes{root};
    // Walked by index, and each name copied out, because writeElementType can append to the vector
    // and move its storage. Nothing checks whether a name was queued before, so within a layout an
    // element with a type must be reached from one row only, or its type would be declared twice.
    for (std::size_t k = 0; k < elementsWithTypes.size(); ++k) {
        const std::string_view element = elementsWithTypes[k];
        const NameTableView* names = namesOfElement(element);
        // A missing table is a mistake in the program's own descriptions, not in an input, hence
        // logic_error.
        if (!names) throw std::logic_error("an element of the document without its table");
        writeElementType(out, element, *names, version, elementsWithTypes);
    }
    writeValueTypes(out, version);
    out.line(0, "</xs:schema>");
    return out.text;
}
