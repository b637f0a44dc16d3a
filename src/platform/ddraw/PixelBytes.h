// The byte store of software pixels: a vector whose new bytes are left as they come unless a
// value is given, so that a picture about to be written whole is not cleared first.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win/WinTypes.h"

// std::allocator, except that elements made without a value are default-initialised (for bytes:
// not written).
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>& other) noexcept : std::allocator<T>(other)
    {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this), p,
                                                            std::forward<Args>(args)...);
    }
};

// Bytes of pixels: PixelBytes(n) leaves them unwritten, PixelBytes(n, 0) clears them.
using PixelBytes = std::vector<BYTE, DefaultInitAllocator<BYTE>>;
