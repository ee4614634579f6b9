/*
 * Creates a single-level managed texture from an embedded resource, unless the caller's pointer is
 * already set; that pointer must therefore start as null and be nulled again after a release.
 */
#include "wheelchair/WheelchairTexture.h"

#include "platform/d3dx/D3DXTexture.h"
#include "resources/WheelchairTextures.h"

HRESULT LoadWheelchairTexture(IDirect3DDevice9* pDevice, unsigned nId, D3DCOLOR colorKey,
                              IDirect3DTexture9** ppTexture)
{
    if (*ppTexture)
        return S_OK;
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
    return D3DXCreateTextureFromResourceExA(pDevice, nullptr, WheelchairTextureResource(nId), D3DX_DEFAULT,
        D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, colorKey, nullptr, nullptr, ppTexture);
}
