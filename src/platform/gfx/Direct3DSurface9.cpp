/*
 * Implements surfaces that stand alone or form one level of a texture. Kind and usage decide at
 * construction whether the pixels are kept in memory, and only then can LockRect give out a
 * pointer to them. UnlockRect ends the lock and raises the version that tells a backend to upload.
 */
#include "platform/gfx/Direct3DSurface9.h"

#include "platform/gfx/Direct3DTexture9.h"
#include "platform/gfx/DeviceTestHooks.h"

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* device, Kind kind, const D3DSURFACE_DESC& desc)
    : IDirect3DResource9(device, desc.Pool), m_kind(kind), m_desc(desc)
{
    if (IsLockable())
        m_pixels = ZeroedBytes(std::size_t(Pitch()) * desc.Height);
}

// The base gets no device, so a level is not tracked by one; its texture is.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DTexture9* container, UINT level, const D3DSURFACE_DESC& desc)
    : IDirect3DResource9(nullptr, desc.Pool), m_kind(Kind::TextureLevel), m_desc(desc),
      m_container(container), m_level(level)
{
    if (IsLockable())
        m_pixels = ZeroedBytes(std::size_t(Pitch()) * desc.Height);
}

DWORD IDirect3DSurface9::AddRef()
{
    // Holding a level keeps the whole texture alive, since the count is the texture's.
    return m_container ? m_container->AddRef() : RefCounted::AddRef();
}

DWORD IDirect3DSurface9::Release()
{
    return m_container ? m_container->Release() : RefCounted::Release();
}

UINT IDirect3DSurface9::BytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A4R4G4B4:
    case D3DFMT_R5G6B5:
        return 2;
    default:
        return 4;
    }
}

UINT IDirect3DSurface9::Pitch() const
{
    return m_desc.Width * BytesPerPixel(m_desc.Format);
}

bool IDirect3DSurface9::IsRenderTarget() const
{
    return m_kind == Kind::BackBuffer || (m_desc.Usage & D3DUSAGE_RENDERTARGET) != 0;
}

bool IDirect3DSurface9::IsLockable() const
{
    // Render targets and depth buffers live with the backend; they are read
    // back through GetRenderTargetData into a plain surface.
    return m_kind == Kind::Plain || (m_kind == Kind::TextureLevel && !IsRenderTarget());
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc) const
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    // Only one lock can be open at a time, whatever part it covers.
    if (!locked || !IsLockable() || m_locked)
        return D3DERR_INVALIDCALL;
    if (platform::gfx::DeviceTestHooks::TakeLockFailure())
        return D3DERR_INVALIDCALL;
    std::size_t offset = 0;
    if (rect) {
        // Empty rectangles are refused too. The signed checks come first, so `right` and `bottom`
        // are positive before they are cast to UINT.
        const bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right
            && rect->top < rect->bottom && UINT(rect->right) <= m_desc.Width
            && UINT(rect->bottom) <= m_desc.Height;
        if (!inside)
            return D3DERR_INVALIDCALL;
        // In a 64-pixel-wide A8R8G8B8 surface the pitch is 256, so left 3 and top 2 give 2 * 256 +
        // 3 * 4 = 524.
        offset = std::size_t(rect->top) * Pitch() + std::size_t(rect->left) * BytesPerPixel(m_desc.Format);
    }
    m_locked = true;
    locked->Pitch = int(Pitch());
    locked->pBits = m_pixels.data() + offset;
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    MarkChanged();
    // The texture has a version of its own, which would otherwise miss a change made through a
    // level.
    if (m_container)
        m_container->MarkChanged();
    return D3D_OK;
}
