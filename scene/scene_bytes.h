#pragma once

// Bounds-checked access to the bytes of a whole scene file held in memory.
// A word that lies (even partly) past the end of the file reads as 0, and a
// string that reaches the end of the file ends there, so a truncated file
// reads as if it were followed by zero words. The words and strings so read
// are counted, so that a reader can tell that the file was shorter than it
// claims.

#include "scene/records.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

struct SceneBytes {
    std::span<const std::uint8_t> data;
    mutable std::uint64_t wordsReadPastEnd = 0;    // reads of a word that lies (even partly) past the end
    mutable std::uint64_t stringsReadPastEnd = 0;  // reads of a string whose terminator would lie past the end

    std::uint64_t size() const { return data.size(); }

    std::uint32_t wordAt(std::uint64_t offset) const
    {
        if (offset > data.size() || data.size() - offset < 4) {
            ++wordsReadPastEnd;
            return 0;
        }
        std::uint32_t word;
        std::memcpy(&word, data.data() + offset, 4);
        return word;  // the file is little-endian, as is every host we build for
    }

    // The NUL-terminated string at `offset`, without its terminator.
    std::string_view stringAt(std::uint64_t offset) const
    {
        if (offset >= data.size()) {
            ++stringsReadPastEnd;
            return {};
        }
        const char* start = reinterpret_cast<const char*>(data.data() + offset);
        const std::size_t available = data.size() - offset;
        const void* terminator = std::memchr(start, 0, available);
        if (terminator == nullptr) {
            ++stringsReadPastEnd;
            return {start, available};
        }
        return {start, static_cast<std::size_t>(static_cast<const char*>(terminator) - start)};
    }

    // One record of `layout` starting at `offset`.
    template <typename Field>
    RecordWords<Field> recordAt(std::uint64_t offset, std::span<const Field> layout) const
    {
        RecordWords<Field> record;
        for (Field field : layout) {
            record[field] = wordAt(offset);
            offset += 4;
        }
        return record;
    }
};

static_assert(std::endian::native == std::endian::little, "scene files are little-endian");

// The layout of the file: None unless it starts with the magic and the
// complete signature of one version.
SceneVersion detectVersion(const SceneBytes& file);

// The header words of a file of a known version.
RecordWords<HeaderField> readHeader(const SceneBytes& file, SceneVersion version);
