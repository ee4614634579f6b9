/*
 * Gives out pointers into its bytes and counts the open locks, so several may be open at once and
 * each needs its own Unlock.
 */
#include "platform/gfx/LockableBuffer.h"

#include "platform/gfx/DeviceTestHooks.h"

LockableBuffer::LockableBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DPOOL pool)
    : IDirect3DResource9(device, pool), m_bytes(length), m_usage(usage)
{
}

HRESULT LockableBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (platform::gfx::DeviceTestHooks::TakeLockFailure())
        return D3DERR_INVALIDCALL;
    // A range must lie inside the buffer; size 0 means "to the end".
    const UINT length = GetLength();
    // Subtracting cannot wrap once `offset` is checked, while `offset + size` could. At offset 90
    // of 100, size 10 passes and 11 fails.
    if (offset > length || (size != 0 && size > length - offset))
        return D3DERR_INVALIDCALL;
    ++m_locks;
    *data = m_bytes.data() + offset;
    return D3D_OK;
}

HRESULT LockableBuffer::Unlock()
{
    if (m_locks == 0)
        return D3DERR_INVALIDCALL;
    --m_locks;
    MarkChanged();
    return D3D_OK;
}
