#pragma once

#include "decompiler/decompilation.h"

#include <cstdint>
#include <string_view>

// The text of an accessor reference: "NULL" for no accessor; in FIFA06 the
// signed number; otherwise the name at that index of the accessor name
// table, or "ERROR_ACCESSOR_NAME_RESOLVING" past its end.
void putAccessorText(const Decompilation& scene, std::uint32_t ref);

// In FIFA06, with a base address set and a reference that is not "no
// accessor": " <!-- <module> @<address> -->" (the module name and its blank
// left out when it is empty). Otherwise nothing.
void putAccessorComment(const Decompilation& scene, std::uint32_t ref);

// One accessor line: "<indent><Tag>text</Tag>comment\n".
void putAccessorLine(const Decompilation& scene, std::string_view lineIndent, std::string_view tag,
                     std::uint32_t ref);
