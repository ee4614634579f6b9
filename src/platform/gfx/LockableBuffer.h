// The storage behind vertex and index buffers: bytes kept by us, locked
// whole (size 0) or in a range; each unlock marks the contents changed.
#pragma once

#include "platform/gfx/Direct3DResource9.h"
#include "platform/gfx/ZeroedBytes.h"

class LockableBuffer : public IDirect3DResource9 {
public:
    LockableBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    UINT GetLength() const { return static_cast<UINT>(m_bytes.size()); }
    DWORD GetUsage() const { return m_usage; }
    const BYTE* Bytes() const { return m_bytes.data(); }
    bool IsLocked() const { return m_locks > 0; }

private:
    ZeroedBytes m_bytes;
    DWORD m_usage;
    int m_locks = 0;
};
