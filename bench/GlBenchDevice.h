// A 1280 x 720 device for the frame benchmarks, on OpenGL (Mesa's software
// rasteriser under Xvfb) or, to measure the simulation side of the same
// frame, on the null backend with its recording off; the frame loop, and the
// wait that makes a frame's time include its drawing.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

class GlBenchDevice {
public:
    explicit GlBenchDevice(platform::gfx::BackendKind backend = platform::gfx::BackendKind::OpenGL)
    {
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = backend;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = kWidth;
        pp.BackBufferHeight = kHeight;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (FAILED(m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &m_device)))
            m_device = nullptr;
        if (auto* recorder = m_device ? platform::gfx::GetNullBackend(m_device) : nullptr)
            recorder->SetRecording(false);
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

    // False, with the benchmark skipped and told why, where there is no device.
    bool Ready(benchmark::State& state) const
    {
        if (!m_device)
            state.SkipWithError("no device (OpenGL needs a display)");
        return m_device != nullptr;
    }

    // Frames until the benchmark has its measure: each cleared to the colour
    // (depth and stencil too), drawn by draw through the camera, presented and
    // waited for.
    template <class Draw>
    void RunFrames(benchmark::State& state, const CCamera& camera, D3DCOLOR clear, Draw draw) const
    {
        m_device->SetTransform(D3DTS_VIEW, camera.GetViewMatrix());
        m_device->SetTransform(D3DTS_PROJECTION, camera.GetProjectionMatrix());
        for (auto _ : state) {
            m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, clear, 1.0f, 0);
            m_device->BeginScene();
            draw();
            m_device->EndScene();
            PresentAndWait();
        }
    }

    // Presents the frame and reads it back, so that it is drawn.
    void PresentAndWait() const
    {
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        WaitForFrame();
    }

    // Reads the back buffer into memory: that waits until the rasteriser has
    // finished the frame.
    void WaitForFrame() const
    {
        IDirect3DSurface9* backBuffer = nullptr;
        IDirect3DSurface9* pixel = nullptr;
        m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        m_device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pixel, nullptr);
        m_device->GetRenderTargetData(backBuffer, pixel);
        pixel->Release();
        backBuffer->Release();
    }

    static constexpr UINT kWidth = 1280;
    static constexpr UINT kHeight = 720;

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};
