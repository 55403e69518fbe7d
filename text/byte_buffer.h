// A growable byte buffer whose new bytes are left uninitialised: read and
// output buffers are written before they are read, so clearing them is waste.
#ifndef ZEMRAK_TEXT_BYTE_BUFFER_H
#define ZEMRAK_TEXT_BYTE_BUFFER_H

#include <memory>
#include <new>
#include <utility>
#include <vector>

// std::allocator, except that elements made without a value are
// default-initialised (left as they are) instead of value-initialised.
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Speed: the two 64 KiB buffers of the filter are not zero-filled at start,
// 128K fewer of the 2.4M instructions of a 3 KB message (cachegrind).
using ByteBuffer = std::vector<char, UninitializedAllocator<char>>;

#endif
