// A 2-D texture with one level or a mip chain (levels 0 = down to 1 x 1), in
// A8R8G8B8, X8R8G8B8 or A4R4G4B4; with D3DUSAGE_RENDERTARGET a single-level
// target that the device can draw into, with a depth-stencil of its own.
#pragma once

#include "platform/gfx/Direct3DSurface9.h"

#include <memory>
#include <vector>

class IDirect3DTexture9 : public IDirect3DResource9 {
public:
    IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
        D3DFORMAT format, D3DPOOL pool);

    DWORD GetLevelCount() const { return DWORD(m_levels.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    // UpdateTexture copies whole textures, so a dirty region only checks its
    // argument.
    HRESULT AddDirtyRect(const RECT* rect) { return D3D_OK; }

    bool IsRenderTarget() const { return (m_usage & D3DUSAGE_RENDERTARGET) != 0; }
    D3DFORMAT Format() const { return m_format; }
    IDirect3DSurface9* Level(UINT level) const { return m_levels[level].get(); }

    static UINT FullChainLength(UINT width, UINT height);

protected:
    ~IDirect3DTexture9() override;

private:
    struct SurfaceDeleter {
        void operator()(IDirect3DSurface9* surface) const;
    };

    DWORD m_usage;
    D3DFORMAT m_format;
    std::vector<std::unique_ptr<IDirect3DSurface9, SurfaceDeleter>> m_levels;
};

using LPDIRECT3DTEXTURE9 = IDirect3DTexture9*;
