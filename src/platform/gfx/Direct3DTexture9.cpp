/*
 * Builds a texture as a chain of level surfaces that it owns, and passes descriptions and locks on
 * to them once the level number is checked. A level's references are counted on the texture, so
 * the levels go when the texture does.
 */
#include "platform/gfx/Direct3DTexture9.h"

#include <algorithm>

namespace {

// Level surfaces forward their references to the texture; the texture alone
// deletes them, through the base class's release.
class LevelSurface : public IDirect3DSurface9 {
public:
    using IDirect3DSurface9::IDirect3DSurface9;
    // Names the base's Release outright, because the surface's own would forward to the texture
    // that is being destroyed.
    void Destroy() { RefCounted::Release(); }
};

} // namespace

void IDirect3DTexture9::SurfaceDeleter::operator()(IDirect3DSurface9* surface) const
{
    static_cast<LevelSurface*>(surface)->Destroy();
}

UINT IDirect3DTexture9::FullChainLength(UINT width, UINT height)
{
    UINT levels = 1;
    // The longer side sets the count: 256 x 64 is halved 8 times to reach 1, which gives 9 levels.
    for (UINT size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
    DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : IDirect3DResource9(device, pool), m_usage(usage), m_format(format)
{
    const UINT full = FullChainLength(width, height);
    // 0 asks for the full chain, and a longer request is cut to it.
    if (levels == 0 || levels > full)
        levels = full;
    if (IsRenderTarget())
        levels = 1;
    for (UINT level = 0; level < levels; ++level) {
        // The short side stops at 1 instead of reaching 0: level 3 of 64 x 4 is 8 x 1.
        D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0,
            std::max(1u, width >> level), std::max(1u, height >> level)};
        m_levels.emplace_back(new LevelSurface(this, level, desc));
    }
}

IDirect3DTexture9::~IDirect3DTexture9() = default;

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const
{
    if (level >= m_levels.size())
        return D3DERR_INVALIDCALL;
    return m_levels[level]->GetDesc(desc);
}

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (!surface || level >= m_levels.size())
        return D3DERR_INVALIDCALL;
    *surface = m_levels[level].get();
    // This reference is on the texture, and releasing the surface gives it back.
    AddRef();
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level >= m_levels.size())
        return D3DERR_INVALIDCALL;
    return m_levels[level]->LockRect(locked, rect, flags);
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level >= m_levels.size())
        return D3DERR_INVALIDCALL;
    return m_levels[level]->UnlockRect();
}
