// A device on the OpenGL backend with a small back buffer, and reading its
// pixels back as 0xAARRGGBB.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace gltest {

// Gives a test a Direct3D 9 device with a back buffer of a chosen size, a quad to draw and a way
// to check the result. A test constructs GlDevice, asserts that Get() is not null, draws through
// operator-> or DrawScreenQuad, then fetches pixels with Read or At and compares them with
// ColorNear. Read also leaves the target's width in m_width, which At needs to find a row.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class GlDevice {
public:
    explicit GlDevice(UINT width = 64, UINT height = 64)
    {
        platform::gfx::DeviceTestHooks::Reset();
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        // Kept as a member because CreateDevice can write the real back buffer size into the
        // structure it is given, and Parameters() hands that out.
        m_parameters = pp;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
            &m_parameters, &m_device);
    }
    ~GlDevice()
    {
        if (m_device)
            m_device->Release();
        m_d3d->Release();
    }
    IDirect3DDevice9* operator->() const { return m_device; }
    IDirect3DDevice9* Get() const { return m_device; }
    D3DPRESENT_PARAMETERS& Parameters() { return m_parameters; }

    // The current render target's pixels, row 0 at the top.
    std::vector<D3DCOLOR> Read(IDirect3DSurface9* target = nullptr) const
    {
        IDirect3DSurface9* source = target;
        // GetRenderTarget adds a reference, released at the end; a target passed in stays the
        // caller's.
        if (!source)
            m_device->GetRenderTarget(0, &source);
        D3DSURFACE_DESC desc;
        source->GetDesc(&desc);
        IDirect3DSurface9* copy = nullptr;
        m_device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
            nullptr);
        EXPECT_EQ(D3D_OK, m_device->GetRenderTargetData(source, copy));
        m_width = desc.Width;
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        std::vector<D3DCOLOR> pixels(desc.Width * desc.Height);
        // Pitch is in bytes and may exceed the row's width, so it is divided by 4: with a pitch of
        // 256, pixel (5, 2) is element 2 * 64 + 5 = 133.
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x)
                pixels[y * desc.Width + x] = static_cast<const D3DCOLOR*>(locked.pBits)[y * (locked.Pitch / 4) + x];
        copy->UnlockRect();
        copy->Release();
        if (!target)
            source->Release();
        return pixels;
    }
    // Reads the whole target back on each call; for several pixels, keep one result of Read.
    D3DCOLOR At(int x, int y) const { return Read()[y * m_width + x]; }

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    D3DPRESENT_PARAMETERS m_parameters{};
    mutable UINT m_width = 0;
};

// Channels within a tolerance of 0-255 steps.
inline ::testing::AssertionResult ColorNear(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 3,
    bool withAlpha = false)
{
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "colour 0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// A quad over the given pixels, in the program's screen-vertex format.
inline void DrawScreenQuad(IDirect3DDevice9* device, float left, float top, float right, float bottom,
    D3DCOLOR color, float z = 0.0f)
{
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lays the edges
    // between pixels: 0 to 32 becomes -0.5 to 31.5 and covers pixels 0 to 31.
    const ScreenVertex quad[4] = {{left - 0.5f, top - 0.5f, z, 1, color, 0, 0},
        {right - 0.5f, top - 0.5f, z, 1, color, 1, 0},
        {right - 0.5f, bottom - 0.5f, z, 1, color, 1, 1},
        {left - 0.5f, bottom - 0.5f, z, 1, color, 0, 1}};
    device->SetFVF(kScreenFVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
}

} // namespace gltest
