#include "compiler/xml_tree_memory.h"

#include <new>

namespace {

// The memory of the innermost scope. The library's allocation functions take
// no context of their own, so this is where they find it.
DocumentMemory* treeMemory = nullptr;

void* allocateForTree(std::size_t size)
{
    try {
        return treeMemory->allocateUnsized(size);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the library reports "Out of memory"
    }
}

void releaseForTree(void* block)
{
    treeMemory->releaseUnsized(block);
}

}  // namespace

XmlTreeMemory::XmlTreeMemory(DocumentMemory& memory)
    : previousAllocate_(pugi::get_memory_allocation_function()),
      previousDeallocate_(pugi::get_memory_deallocation_function()),
      previousMemory_(treeMemory)
{
    treeMemory = &memory;
    pugi::set_memory_management_functions(allocateForTree, releaseForTree);
}

XmlTreeMemory::~XmlTreeMemory()
{
    treeMemory = previousMemory_;
    pugi::set_memory_management_functions(previousAllocate_, previousDeallocate_);
}
