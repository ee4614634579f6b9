// A surface: one level of a texture, the back buffer, a depth-stencil buffer
// or a plain surface in system memory that read-backs are copied into.
// Lockable surfaces keep their pixels here, row 0 at the top, in the byte
// order of their format (A8R8G8B8 is B, G, R, A in memory).
#pragma once

#include "platform/gfx/D3D9Structs.h"
#include "platform/gfx/Direct3DResource9.h"
#include "platform/gfx/ZeroedBytes.h"

class IDirect3DTexture9;

class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    enum class Kind { TextureLevel, BackBuffer, DepthStencil, Plain };

    IDirect3DSurface9(IDirect3DDevice9* device, Kind kind, const D3DSURFACE_DESC& desc);
    // A level of a texture: references go to the texture.
    IDirect3DSurface9(IDirect3DTexture9* container, UINT level, const D3DSURFACE_DESC& desc);

    DWORD AddRef() override;
    DWORD Release() override;

    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    Kind GetKind() const { return m_kind; }
    const D3DSURFACE_DESC& Desc() const { return m_desc; }
    IDirect3DTexture9* Container() const { return m_container; }
    UINT Level() const { return m_level; }
    bool IsRenderTarget() const;
    UINT Pitch() const;
    BYTE* Pixels() { return m_pixels.data(); }
    const BYTE* Pixels() const { return m_pixels.data(); }

    static UINT BytesPerPixel(D3DFORMAT format);

private:
    bool IsLockable() const;

    Kind m_kind;
    D3DSURFACE_DESC m_desc;
    IDirect3DTexture9* m_container = nullptr;
    UINT m_level = 0;
    ZeroedBytes m_pixels;
    bool m_locked = false;
};

using LPDIRECT3DSURFACE9 = IDirect3DSurface9*;
