// A vertex buffer: bytes in one of the flexible vertex formats (or described
// by a declaration at draw time).
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/LockableBuffer.h"

class IDirect3DVertexBuffer9 : public LockableBuffer {
public:
    IDirect3DVertexBuffer9(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : LockableBuffer(device, length, usage, pool), m_fvf(fvf)
    {
    }

    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) const
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        *desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, GetUsage(), GetPool(), GetLength(), m_fvf};
        return D3D_OK;
    }

private:
    DWORD m_fvf;
};

using LPDIRECT3DVERTEXBUFFER9 = IDirect3DVertexBuffer9*;
