#pragma once

// The text of a debug variable's type, as the document shows it.

#include "decompiler/text_sink.h"

#include <string_view>

// A list type "list" LF item LF item ... prints as "list { item,item }": the
// bytes from index 5 on, each line feed written as a comma. The byte at
// index 4 is skipped whatever it holds. Any other type prints as it is.
void putVariableType(TextSink& out, std::string_view varType);
