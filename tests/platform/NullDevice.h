// A device on the null recording backend, for tests without a display.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"

namespace nulltest {

// A device of that size on the null backend, without a depth buffer, for a
// fixture that keeps and releases the two objects itself. The device test
// hooks start afresh.
inline HRESULT CreateNullDevice(IDirect3D9** ppD3D, IDirect3DDevice9** ppDevice, UINT width = 0, UINT height = 0)
{
    platform::gfx::DeviceTestHooks::Reset();
    platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
    *ppD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.Windowed = TRUE;
    return (*ppD3D)->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
        &pp, ppDevice);
}

class NullDevice {
public:
    explicit NullDevice(UINT width = 320, UINT height = 240)
    {
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        m_parameters.BackBufferWidth = width;
        m_parameters.BackBufferHeight = height;
        m_parameters.Windowed = TRUE;
        m_parameters.EnableAutoDepthStencil = TRUE;
        m_parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
            &m_parameters, &m_device);
    }
    ~NullDevice()
    {
        if (m_device)
            m_device->Release();
        m_d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
    }
    IDirect3DDevice9* operator->() const { return m_device; }
    IDirect3DDevice9* Get() const { return m_device; }
    IDirect3D9* D3D() const { return m_d3d; }
    D3DPRESENT_PARAMETERS& Parameters() { return m_parameters; }
    platform::gfx::NullBackend& Recorder() const { return *platform::gfx::GetNullBackend(m_device); }

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    D3DPRESENT_PARAMETERS m_parameters{};
};

} // namespace nulltest
