#pragma once

// Everything one document being compiled keeps its texts and lists in, in
// one place: the memory (DocumentMemory) that its text and every list of
// its model are taken from, the copies of texts that cannot
// view the document's text (`texts`), and one copy of each distinct
// accessor text with its number (`accessorTexts`), both in that memory.
// All of it goes at once with the arena; nothing in it outlives it.

#include "compiler/document_memory.h"
#include "compiler/text_numbering.h"
#include "compiler/text_pool.h"

#include <cstddef>

struct DocumentArena {
    // `capacity` bytes of address space for the memory (pages become memory
    // only as they are used).
    explicit DocumentArena(std::size_t capacity) : memory(capacity), texts(&memory), accessorTexts(&memory) {}
    DocumentArena(const DocumentArena&) = delete;
    DocumentArena& operator=(const DocumentArena&) = delete;

    DocumentMemory memory;  // made first and gone last: the pool and the numbering are in it
    TextPool texts;
    TextNumbering accessorTexts;
};
