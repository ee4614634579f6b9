// An index buffer of 16-bit (D3DFMT_INDEX16) or 32-bit (D3DFMT_INDEX32) indices.
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/LockableBuffer.h"

class IDirect3DIndexBuffer9 : public LockableBuffer {
public:
    // `length` counts bytes, not indices.
    IDirect3DIndexBuffer9(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : LockableBuffer(device, length, usage, pool), m_format(format)
    {
    }

    D3DFORMAT GetFormat() const { return m_format; }
    // Bytes per index; any format other than D3DFMT_INDEX32 counts as 16-bit. A buffer of 300
    // bytes thus holds 150 indices, or 75 of the 32-bit kind.
    UINT IndexSize() const { return m_format == D3DFMT_INDEX32 ? 4 : 2; }

    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) const
    {
        // The length reported below is in bytes as well.
        if (!desc)
            return D3DERR_INVALIDCALL;
        *desc = {m_format, D3DRTYPE_INDEXBUFFER, GetUsage(), GetPool(), GetLength()};
        return D3D_OK;
    }

private:
    D3DFORMAT m_format;
};

using LPDIRECT3DINDEXBUFFER9 = IDirect3DIndexBuffer9*;
