#pragma once

#include <cstdint>

// What the word of a record's field holds, and so how each tool treats it:
// how the decompiler prints it, how the compiler reads it from the document
// and writes it back.
enum class ValueKind : std::uint8_t {
    Word,           // a number the document shows as a signed decimal
    Signed,         // a signed number
    Float,          // a float's bits
    Point,          // the first of three float words that the document shows as one "x,y,z"
    Accessor,       // an AccessorRef; the document shows the accessor as the text of an element
    NameReference,  // a layer or variable name: its number in a FIFA06 name table, elsewhere its string's offset
    Count,          // the number of records of a list
    Offset,         // the offset of a string or of the records of a list
    VariableType,   // the offset of a debug variable's type, a string whose list form the document shows as
                    // "list { 1,2,30 }"
    EntryReference, // a scene call's kind, shown as the name of the scene entry the call names, if it names
                    // one: kCallKindEntry then (the call's target, the row the reference replaces, is the
                    // index of the first entry of that name), else kCallKindAccessor
    Marker,         // a fixed word; written as the marker, not read
    Reserved,       // written 0, not read
    Tag,            // four bytes of text in one word
    List,           // the records of a list
    Record,         // the offset of one record of its own, 0 when there is none; the document shows the record
                    // as an element
};

// The FIFA06 name table whose numbers a NameReference field holds.
enum class SharedNames : std::uint8_t { None, Layers, Variables };
