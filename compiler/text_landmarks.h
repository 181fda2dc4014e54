#pragma once

// What the reader keeps of a document's text before the parse changes it
// in place, to place its findings afterwards: the parse turns each CR LF of
// a text into one LF and each character reference into what it stands for,
// and ends names and values with zero bytes. Offsets are those of the UTF-8
// form that is parsed (a document in another encoding is converted to UTF-8
// first, and its own text stays as it was). A document of 4 GiB or more
// keeps its landmarks only below 4 GiB.

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The allocator of a list of numbers that is made longer ahead of what is
// written into it: the new places are left unset rather than set to zero,
// as the walk of a text writes each one before the list is cut to what
// was written (the line starts of a large document would otherwise be
// written twice).
template <typename T>
struct UnsetWhenGrown : std::allocator<T> {
    static_assert(std::is_trivially_default_constructible_v<T>);
    template <typename U>
    struct rebind {
        using other = UnsetWhenGrown<U>;
    };
    UnsetWhenGrown() = default;
    template <typename U>
    UnsetWhenGrown(const UnsetWhenGrown<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

struct TextLandmarks {
    // A character reference that the parse decodes: where its "&" stands,
    // its length, and the length of what it becomes.
    struct Reference {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t decodedLength = 0;
    };

    std::vector<std::uint32_t, UnsetWhenGrown<std::uint32_t>> lineStarts;  // of every line but the first, ascending
    // The bytes that take no column, ascending: the continuation bytes of
    // UTF-8 characters, a byte-order mark, the LF of a CR LF.
    std::vector<std::uint32_t> uncounted;
    // Where a character of the original text that the conversion drops (a
    // UTF-16 surrogate not part of a pair) stood: before the byte there, it
    // takes a column but no byte. Ascending.
    std::vector<std::uint32_t> dropped;
    std::vector<Reference> references;  // ascending
};

// The landmarks of `text`, a document in `encoding`: for UTF-8, walked
// before the parse changes it; for any other encoding the text is not
// changed, so they can be taken at any time.
TextLandmarks landmarksOf(std::string_view text, pugi::xml_encoding encoding);
