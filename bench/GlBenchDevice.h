// A 1280 x 720 device on OpenGL (Mesa's software rasteriser under Xvfb) for
// the frame benchmarks, and the wait that makes a frame's time include its
// drawing.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"

class GlBenchDevice {
public:
    GlBenchDevice()
    {
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::OpenGL;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 1280;
        pp.BackBufferHeight = 720;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (FAILED(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &m_device)))
            m_device = nullptr;
    }
    ~GlBenchDevice()
    {
        if (m_device)
            m_device->Release();
        m_d3d->Release();
    }
    GlBenchDevice(const GlBenchDevice&) = delete;
    GlBenchDevice& operator=(const GlBenchDevice&) = delete;

    // Null without a display.
    IDirect3DDevice9* Get() const { return m_device; }

    // Presents the frame and reads it back, so that it is drawn.
    void PresentAndWait() const
    {
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        IDirect3DSurface9* backBuffer = nullptr;
        IDirect3DSurface9* pixel = nullptr;
        m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        m_device->CreateOffscreenPlainSurface(1280, 720, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pixel, nullptr);
        m_device->GetRenderTargetData(backBuffer, pixel);
        pixel->Release();
        backBuffer->Release();
    }

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};
