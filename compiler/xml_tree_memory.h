#pragma once

// While an XmlTreeMemory lives, the XML library takes the memory of the
// trees it builds from the given document memory; when it ends, the
// library's allocation functions are again the ones it found. A tree built
// in its time must be destroyed in its time. Scopes nest; they are made and
// ended on one thread, the one that loads the documents.

#include "compiler/document_memory.h"

#include <pugixml.hpp>

class XmlTreeMemory {
public:
    explicit XmlTreeMemory(DocumentMemory& memory);
    ~XmlTreeMemory();
    XmlTreeMemory(const XmlTreeMemory&) = delete;
    XmlTreeMemory& operator=(const XmlTreeMemory&) = delete;

private:
    pugi::allocation_function previousAllocate_;
    pugi::deallocation_function previousDeallocate_;
    DocumentMemory* previousMemory_;
};
