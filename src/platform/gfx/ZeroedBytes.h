// The bytes behind a buffer or a surface: zeros when made, in one block.
// Taken from calloc, which gets large blocks straight from the system as
// pages already zero: a terrain tile's or a texture's storage is not written
// once with zeros before the program fills it.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

class ZeroedBytes {
public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(std::size_t size) : m_bytes(Allocate(size)), m_size(size) {}

    BYTE* data() { return m_bytes.get(); }
    const BYTE* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }

private:
    struct Free {
        void operator()(BYTE* p) const { std::free(p); }
    };
    static BYTE* Allocate(std::size_t size)
    {
        if (size == 0)
            return nullptr;
        auto* p = static_cast<BYTE*>(std::calloc(size, 1));
        if (!p)
            throw std::bad_alloc();
        return p;
    }

    std::unique_ptr<BYTE, Free> m_bytes;
    std::size_t m_size = 0;
};
