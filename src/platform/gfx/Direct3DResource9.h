// What every device object shares: its device, its pool, and a version that
// grows with every change of its contents, so a backend knows when to upload.
#pragma once

#include "platform/gfx/D3D9Types.h"
#include "platform/gfx/RefCounted.h"

#include <cstdint>

class IDirect3DDevice9;

class IDirect3DResource9 : public platform::gfx::RefCounted {
public:
    IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool);

    HRESULT GetDevice(IDirect3DDevice9** device);
    D3DPOOL GetPool() const { return m_pool; }
    std::uint64_t GetVersion() const { return m_version; }
    void MarkChanged() { ++m_version; }

    // The device is going away: the object stays valid for its holders but
    // no longer belongs to a device.
    void DetachFromDevice() { m_device = nullptr; }
    IDirect3DDevice9* Device() const { return m_device; }

protected:
    ~IDirect3DResource9() override;

private:
    IDirect3DDevice9* m_device;
    D3DPOOL m_pool;
    std::uint64_t m_version = 1;
};
