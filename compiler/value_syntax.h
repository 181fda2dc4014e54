#pragma once

// The conventions by which texts of an XML scene document stand for values
// of the binary scene file.

#include "compiler/text_helpers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A BoundingCenter: three comma-separated numbers (double quotes group), a
// field that is not a number, or too large for a float, reading as 0; with
// how the text read: the number of fields, and of the fields' numbers the
// worst fit (TextLeftOver when one is not a number in full or is empty, or
// when text follows the line break that ends the splitting; OutOfRange when
// one is too large for a float). `point` is (0, 0, 0) unless there are
// three fields.
struct PointReading {
    std::array<float, 3> point{};
    std::size_t fieldCount = 0;
    NumberFit fit = NumberFit::Whole;
};
PointReading readPoint(std::string_view text);

// True when a NameFormat stands for no name: "(null)" in any letter case.
bool isNullNameFormat(std::string_view nameFormat);

// A FIFA06 accessor text as its AccessorRef: the low 32 bits of the decimal
// number (as toUInt64 reads it), or 0xFFFFFFFF when it is not a number.
std::uint32_t accessorNumber(std::string_view accessorText);

// The text a DebugEntry's VarType is stored as. A type whose first four
// bytes are "list" is a list of integers: it is stored as "list" followed,
// for each number between the first "{" and the next "}", by a line feed and
// the number's low 32 bits as a signed decimal; parts that are not numbers
// are left out. Every other type is stored as it is.
std::string storedVarType(std::string_view varType);

// The items of a "list" VarType as storedVarType reads them: for each part
// between the braces, its text and its reading as toUInt64 reads it.
// Nothing for any other type.
template <typename UseItem>
void forEachListItem(std::string_view varType, UseItem useItem);

// The texts of a "list" VarType that storedVarType leaves out besides the
// parts that are not numbers, each without the white space around it (empty
// when there is nothing but white space): what stands between "list" and the
// first "{" (all that follows "list" when there is no "{"), what follows a
// line break between the braces (a line break ends the items), and what
// follows the "}" that ends the items. All empty for any other type.
struct ListLeftOvers {
    bool hasOpen = false;  // there is a "{"
    std::string_view beforeOpen;
    std::string_view afterLineBreak;
    std::string_view afterClose;
};
ListLeftOvers listLeftOvers(std::string_view varType);

// True when a list item's number, as readUInt64 reads it (its value and
// whether its text has a minus sign), is stored unchanged: one that fits a
// signed 32-bit number (the item is stored as its low 32 bits). The number
// the text says is judged, not the value after the minus sign has wrapped
// it: "18446744073709551615" and "-18446744073709551615" do not fit.
bool fitsListItem(std::uint64_t value, bool negative);

// True when a FIFA06 accessor number, as readUInt64 reads it, is stored
// unchanged: one from -2147483648 (stored as its two's complement) to
// 4294967295 (the accessor is stored as its low 32 bits), judged by the
// number the text says, as fitsListItem does.
bool fitsAccessorNumber(std::uint64_t value, bool negative);

// Implementation of forEachListItem.
template <typename UseItem>
void forEachListItem(std::string_view varType, UseItem useItem)
{
    if (!varType.starts_with("list")) return;
    const std::size_t open = varType.find('{');
    if (open == std::string_view::npos) return;
    std::string_view inner = varType.substr(open + 1);
    inner = inner.substr(0, inner.find('}'));
    std::string scratch;
    forEachField(inner, EmptyFields::Drop, QuoteGrouping::Off, scratch,
                 [&](std::string_view field) { useItem(field, readUInt64(field)); });
}
