// A block of bytes handed back by the effect functions (compile errors).
#pragma once

#include "platform/gfx/RefCounted.h"

#include <string>

class ID3DXBuffer : public platform::gfx::RefCounted {
public:
    explicit ID3DXBuffer(std::string text) : m_text(std::move(text)) {}
    void* GetBufferPointer() { return m_text.data(); }
    DWORD GetBufferSize() const { return DWORD(m_text.size() + 1); }

private:
    std::string m_text;
};

using LPD3DXBUFFER = ID3DXBuffer*;
