// The interface between the device and what draws: OpenGL or the null
// recorder. The device keeps the state and the objects' contents; a backend
// turns draws, clears, read-backs and presents into work.
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/DrawCall.h"

#include <string>

class IDirect3DSurface9;

namespace platform::gfx {

class GfxBackend {
public:
    virtual ~GfxBackend() = default;

    // Makes the backend ready for a window (null: no window); fills a zero
    // width or height with the window's client size.
    virtual bool Open(HWND window, UINT& width, UINT& height) = 0;
    virtual std::string Description() const = 0;
    virtual float MaxPointSize() const = 0;
    virtual DWORD MultiSampleQualityLevels() const = 0;

    // The back buffer and its depth-stencil, sized and sampled as the
    // parameters say; its contents are undefined afterwards.
    virtual bool CreateBackBuffer(const D3DPRESENT_PARAMETERS& parameters) = 0;

    virtual void Clear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags,
        D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual void Draw(const DeviceState& state, const DrawCall& call) = 0;
    virtual void BeginScene() {}
    virtual void EndScene() {}
    virtual HRESULT Present(HWND window) = 0;

    // Copies a render target (the back buffer or a render-target texture)
    // into rows of B, G, R, A bytes, row 0 at the top.
    virtual HRESULT ReadRenderTarget(const IDirect3DSurface9* target, BYTE* bgra, UINT pitch) = 0;

    // The object is gone; drop whatever the backend made for it.
    virtual void Forget(const void* object) = 0;
};

} // namespace platform::gfx
