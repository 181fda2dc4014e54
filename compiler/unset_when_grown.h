#pragma once

// An allocator of a list that is made longer ahead of what is written into
// it: the new places are left unset rather than set to zero. For lists of
// plain numbers that are written place by place once room is made, and cut
// to what was written before they are read.

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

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
