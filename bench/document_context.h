#pragma once

#include "accessor_names.h"
#include "random_source.h"
#include "scene/scene_version.h"

#include <cstdint>
#include <string>
#include <string_view>

// What every element writer of a generated document shares.
struct DocumentContext {
    SceneVersion version = SceneVersion::None;
    std::uint32_t renderSlotCount = 0;
    AccessorNames accessors;
    RandomSource random;
};

// Four blanks per nesting level, as the decompiler indents.
inline void appendIndent(std::string& text, int level) { text.append(static_cast<std::size_t>(4 * level), ' '); }

// "<Element>accessor</Element>" on a line of its own.
inline void appendAccessorLine(std::string& text, DocumentContext& context, int level, std::string_view element,
                               AccessorRole role)
{
    appendIndent(text, level);
    text.push_back('<');
    text.append(element);
    text.push_back('>');
    appendAccessor(text, context.accessors, role, context.random);
    text.append("</");
    text.append(element);
    text.append(">\n");
}

// The same for an accessor line that is always printed, where a null
// reference reads "NULL"; now and then it is one.
inline void appendRequiredAccessorLine(std::string& text, DocumentContext& context, int level,
                                       std::string_view element, AccessorRole role)
{
    if (!randomChance(context.random, 2)) {
        appendAccessorLine(text, context, level, element, role);
        return;
    }
    appendIndent(text, level);
    text.push_back('<');
    text.append(element);
    text.append(">NULL</");
    text.append(element);
    text.append(">\n");
}

// The accessor line with the given chance (in percent) of being there.
inline void appendOptionalAccessorLine(std::string& text, DocumentContext& context, int level,
                                       std::string_view element, AccessorRole role, std::uint32_t percent)
{
    if (randomChance(context.random, percent)) appendAccessorLine(text, context, level, element, role);
}
