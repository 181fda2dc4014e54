#pragma once

// The elements of a record printed by walking its description: the
// attributes of its start tag and the lines of its accessors, each under
// its row's name and as its row's kind says.

#include "decompiler/accessor_text.h"
#include "decompiler/decompilation.h"
#include "decompiler/float_text.h"
#include "decompiler/number_text.h"
#include "decompiler/shared_name_text.h"
#include "decompiler/variable_type_text.h"
#include "decompiler/xml_escape.h"
#include "scene/target_tag.h"
#include "scene/record_description.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

// The value of the attribute of row `K` of a description whose word is
// `word`.
template <const auto& Description, std::size_t K>
void putAttributeValue(const Decompilation& scene, std::uint32_t word)
{
    constexpr auto& Row = Description[K];
    constexpr ValueKind Kind = Row.kind;
    if constexpr (Kind == ValueKind::Tag) {
        putEscaped(scene.out, unpackTargetTag(word));
    } else if constexpr (Kind == ValueKind::NameReference) {
        putEscaped(scene.out, sharedNameText(scene, Row.sharedNames, word));
    } else if constexpr (Kind == ValueKind::Offset) {
        putEscaped(scene.out, scene.file.stringAt(word));
    } else if constexpr (Kind == ValueKind::VariableType) {
        putVariableType(scene.out, scene.file.stringAt(word));
    } else if constexpr (Kind == ValueKind::Float) {
        putFloat(scene.out, std::bit_cast<float>(word));
    } else {
        static_assert(Kind == ValueKind::Word || Kind == ValueKind::Signed, "no attribute of this kind yet");
        putDecimal(scene.out, static_cast<std::int32_t>(word));
    }
}

// The text of the point whose x is `x`: "x,y,z".
template <typename Field>
void putPoint(const Decompilation& scene, const RecordWords<Field>& record, Field x)
{
    for (std::size_t part = 0; part < 3; ++part) {
        if (part != 0) scene.out.put(',');
        putFloat(scene.out, std::bit_cast<float>(record[pointPart(x, part)]));
    }
}

// Whether a row shown when set is set in `record`: an accessor when it
// names one, a value set by a flag when the flag is not 0.
template <typename Field>
constexpr bool isSet(const FieldRow<Field>& row, const RecordWords<Field>& record)
{
    return row.kind == ValueKind::Accessor ? record[row.field] != kNoAccessor : record[row.setBy] != 0;
}

// A text joined from pieces at compile time, so that each run of fixed text
// between two values is put at once.
template <std::size_t Capacity>
struct JoinedText {
    char bytes[Capacity]{};
    std::size_t size = 0;

    constexpr JoinedText& operator+=(std::string_view piece)
    {
        for (char c : piece) bytes[size++] = c;
        return *this;
    }
    constexpr std::string_view text() const { return {bytes, size}; }
};

inline constexpr std::size_t kMostTagText = 256;

// `pieces` joined at compile time: a fixed text of a printer's line shape.
constexpr JoinedText<kMostTagText> joinedText(std::initializer_list<std::string_view> pieces)
{
    JoinedText<kMostTagText> text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

// Whether the document shows row `k` of a description as an attribute.
template <const auto& Description>
constexpr bool shownAsAttribute(std::size_t k)
{
    return !Description[k].name.empty() && nameKindOf(Description[k]) == NameKind::Attribute;
}

// The fixed text before attribute `k` of the start tag (the tag's opening,
// or the end of the attribute before), its name and "=\"".
template <const auto& Description, std::size_t K, int Level, const std::string_view& Name>
constexpr JoinedText<kMostTagText> textBeforeAttribute()
{
    JoinedText<kMostTagText> text;
    bool first = true;
    for (std::size_t k = 0; k < K; ++k) first = first && !shownAsAttribute<Description>(k);
    if (first) {
        text += indent(Level);
        text += "<";
        text += Name;
    } else {
        text += "\"";
    }
    text += " ";
    text += Description[K].name;
    text += "=\"";
    return text;
}

// The fixed text after the last attribute: the end of the start tag.
template <const auto& Description, int Level, const std::string_view& Name>
constexpr JoinedText<kMostTagText> textAfterAttributes()
{
    JoinedText<kMostTagText> text;
    bool any = false;
    for (std::size_t k = 0; k < std::size(Description); ++k) any = any || shownAsAttribute<Description>(k);
    if (any) {
        text += "\">\n";
    } else {
        text += indent(Level);
        text += "<";
        text += Name;
        text += ">\n";
    }
    return text;
}

// A start tag and an end tag at nesting `level`, each a line of its own.
constexpr JoinedText<kMostTagText> startTagLine(int level, std::string_view name)
{
    return joinedText({indent(level), "<", name, ">\n"});
}

constexpr JoinedText<kMostTagText> endTagLine(int level, std::string_view name)
{
    return joinedText({indent(level), "</", name, ">\n"});
}

// The container element of the list `ListField` of a record of
// `Description`, at nesting `Level`, around what `printItems` prints.
template <const auto& Description, auto ListField, int Level, typename PrintItems>
void printListContainer(const Decompilation& scene, PrintItems printItems)
{
    static constexpr auto start = startTagLine(Level, listRowOf<Description>(ListField).name);
    static constexpr auto end = endTagLine(Level, listRowOf<Description>(ListField).name);
    scene.out.put(start.text());
    printItems();
    scene.out.put(end.text());
}

// One row of a record's element: among the attributes (not `Accessors`) an
// attribute with the fixed text before it, among the accessors a line;
// nothing for a row the document does not show, that the layout does not
// hold, or that is shown when set and is not set, nor for a list or a
// record of its own, which have printers of their own.
template <bool Accessors, const auto& Description, std::size_t K, int Level, const std::string_view& Name,
          typename Field>
void putRow(const Decompilation& scene, const RecordWords<Field>& record)
{
    constexpr auto& row = Description[K];
    if constexpr (row.name.empty()) {
        return;
    } else {
        if (row.heldIn != inEveryLayout && !row.heldIn(scene.version)) return;
        if constexpr (nameKindOf(row) == NameKind::Attribute) {
            if constexpr (Accessors) return;
            if constexpr (row.shown == Shown::WhenSet) {
                static_assert(row.setBy != Field{}, "an attribute shown when set is set by a flag");
                if (!isSet(row, record)) return;
            }
            static constexpr auto before = textBeforeAttribute<Description, K, Level, Name>();
            scene.out.put(before.text());
            if constexpr (row.kind == ValueKind::Point) {
                putPoint(scene, record, row.field);
            } else {
                putAttributeValue<Description, K>(scene, record[row.field]);
            }
        } else if constexpr (row.kind == ValueKind::Accessor) {
            if constexpr (!Accessors) return;
            if constexpr (row.shown == Shown::WhenSet) {
                if (!isSet(row, record)) return;
            }
            putAccessorLine(scene, indent(Level + 1), row.name, record[row.field]);
        }
    }
}

// The rows of a record's element, in the order of its description: its
// attributes (not `Accessors`) or its accessor lines.
template <bool Accessors, const auto& Description, int Level, const std::string_view& Name, typename Field>
void putRows(const Decompilation& scene, const RecordWords<Field>& record)
{
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (putRow<Accessors, Description, K, Level, Name>(scene, record), ...);
    }(std::make_index_sequence<std::size(Description)>());
}

// The element of a record shown as its one accessor, at nesting `level`.
template <const auto& Description, typename Field>
void printAccessorElement(const Decompilation& scene, int level, const RecordWords<Field>& record)
{
    constexpr auto& row = onlyShownRow<Description>();
    putAccessorLine(scene, indent(level), row.name, record[row.field]);
}

// A record's element at nesting `Level`: its start tag with the attribute
// rows of its description, a line for each of its accessor rows, whether or
// not it names an accessor (but where it is shown only when set), and its
// end tag.
template <const auto& Description, int Level, const std::string_view& Name, typename Field>
void printRecordElement(const Decompilation& scene, const RecordWords<Field>& record)
{
    static_assert(std::none_of(std::begin(Description), std::end(Description),
                               [](const FieldRow<Field>& row) {
                                   return row.kind == ValueKind::List || row.kind == ValueKind::Record;
                               }),
                  "a record with lists has a printer of its own");
    putRows<false, Description, Level, Name>(scene, record);
    static constexpr auto afterAttributes = textAfterAttributes<Description, Level, Name>();
    scene.out.put(afterAttributes.text());
    putRows<true, Description, Level, Name>(scene, record);
    static constexpr auto endTag = endTagLine(Level, Name);
    scene.out.put(endTag.text());
}
