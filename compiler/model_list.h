#pragma once

// A list of a scene model (scene_model.h) in the room of one pointer: a
// large model holds hundreds of thousands of lists, most of them short or
// empty. The pointer leads to the list's count and room, and its items
// follow them in one block.
//
// Where its block lies:
// - An empty list has none: it points at a shared header of no items and
//   no room.
// - The reader makes each list once at its final size in the memory of its
//   document (roomIn), since it knows how many items a list has before it
//   reads them; such a block goes with that memory, all at once, and is
//   never given back by the list.
// - A list that grows past its room (push_back, emplace_back, resize: a
//   model built by hand) or is copied takes its block from the heap and
//   gives it back when it goes.
//
// Its items are destroyed with it wherever they lie.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory_resource>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

// What a list's pointer leads to; its items follow it.
struct alignas(8) ListHeader {
    std::uint32_t size = 0;
    std::uint32_t room : 31 = 0;   // of items
    std::uint32_t onHeap : 1 = 0;  // given back to the heap when the list goes
};

// The header of every list without a block. Never written to: it has no
// room, so the first item added to such a list makes a block first.
inline constexpr ListHeader kNoItems{};

static_assert(alignof(ListHeader) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block of the heap is aligned for it");

template <typename T>
class List {
    static_assert(alignof(T) <= alignof(ListHeader), "items follow the header in its alignment");
    static_assert(std::is_nothrow_move_constructible_v<T>, "items are moved when a list grows");

public:
    List() = default;
    explicit List(std::size_t count) : List() { resize(count); }
    List(std::initializer_list<T> items) : List(items.begin(), items.size()) {}
    List(const List& other) : List(other.data(), other.size()) {}
    List(List&& other) noexcept : header_(std::exchange(other.header_, noItems())) {}
    List& operator=(List other) noexcept
    {
        std::swap(header_, other.header_);
        return *this;
    }
    ~List() { release(); }

    // An empty list with room for `count` items in `memory`, which outlives
    // it and gives the room back itself.
    static List roomIn(std::pmr::memory_resource& memory, std::size_t count)
    {
        List list;
        if (count == 0) return list;
        list.header_ = ::new (memory.allocate(bytesFor(count), alignof(ListHeader))) ListHeader{};
        list.header_->room = roomOf(count);
        return list;
    }

    std::size_t size() const { return header_->size; }
    bool empty() const { return header_->size == 0; }

    T* data() { return items(header_); }
    const T* data() const { return items(header_); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

    T& operator[](std::size_t k) { return data()[k]; }
    const T& operator[](std::size_t k) const { return data()[k]; }
    T& at(std::size_t k) { return data()[checked(k)]; }
    const T& at(std::size_t k) const { return data()[checked(k)]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    // A new item at the end, made from `arguments` (which may be an item
    // of the list: when the list grows, the new item is made before the
    // others move).
    template <typename... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        const std::size_t count = header_->size;
        if (count < header_->room) {
            T* item = ::new (static_cast<void*>(data() + count)) T(std::forward<Arguments>(arguments)...);
            ++header_->size;
            return *item;
        }
        ListHeader* block = blockWithRoom(grownRoom(count + 1));
        T* item;
        try {
            item = ::new (static_cast<void*>(items(block) + count)) T(std::forward<Arguments>(arguments)...);
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        moveTo(block);
        ++header_->size;
        return *item;
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }

    // `count` items: the first ones kept, new ones default, the rest gone.
    void resize(std::size_t count)
    {
        while (size() > count) pop_back();
        if (count > header_->room) moveTo(blockWithRoom(count));
        while (size() < count) emplace_back();
    }
    void pop_back()
    {
        --header_->size;
        data()[header_->size].~T();
    }
    void clear() { resize(0); }

private:
    // A copy of the `count` items at `items`, on the heap.
    List(const T* items, std::size_t count) : List()
    {
        header_ = blockWithRoom(count);
        for (const T* item = items; item != items + count; ++item) emplace_back(*item);
    }

    // Lists without a block share it; nothing writes to it.
    static ListHeader* noItems() { return const_cast<ListHeader*>(&kNoItems); }

    static T* items(ListHeader* header) { return reinterpret_cast<T*>(header + 1); }
    static const T* items(const ListHeader* header) { return reinterpret_cast<const T*>(header + 1); }

    static std::size_t bytesFor(std::size_t count) { return sizeof(ListHeader) + count * sizeof(T); }
    static std::uint32_t roomOf(std::size_t count)
    {
        if (count >= (std::size_t{1} << 31) / sizeof(T)) throw std::length_error("a list of too many items");
        return static_cast<std::uint32_t>(count);
    }
    static std::size_t grownRoom(std::size_t least) { return least < 4 ? 4 : 2 * (least - 1); }

    // An empty block on the heap with room for `count` items.
    static ListHeader* blockWithRoom(std::size_t count)
    {
        if (count == 0) return noItems();
        const std::uint32_t room = roomOf(count);
        auto* header = ::new (::operator new(bytesFor(count))) ListHeader{};
        header->room = room;
        header->onHeap = 1;
        return header;
    }

    // The items moved into `block`, which then holds the list.
    void moveTo(ListHeader* block) noexcept
    {
        T* to = items(block);
        for (T& item : *this) ::new (static_cast<void*>(to++)) T(std::move(item));
        block->size = header_->size;
        release();
        header_ = block;
    }

    void release() noexcept
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (T& item : *this) item.~T();
        }
        if (header_->onHeap) ::operator delete(header_);
    }

    std::size_t checked(std::size_t k) const
    {
        if (k >= size()) throw std::out_of_range("an item past the end of a list");
        return k;
    }

    ListHeader* header_ = noItems();
};
