#include "environment/DustVoxel.h"

#include "platform/d3dx/D3DXTexture.h"
#include "terrain/Terrain.h"

IDirect3DTexture9* CDustVoxel::s_pDustColorTexture = nullptr;

HRESULT CDustVoxel::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    InvalidateStaticDeviceObjects();
    if (!pDevice)
        return E_FAIL;
    const HRESULT hr =
        D3DXCreateTextureFromFileA(pDevice, CTerrain::GetLayerProfile()->DustColorTexture, &s_pDustColorTexture);
    if (FAILED(hr))
        s_pDustColorTexture = nullptr;
    return hr;
}

void CDustVoxel::InvalidateStaticDeviceObjects()
{
    if (s_pDustColorTexture)
        s_pDustColorTexture->Release();
    s_pDustColorTexture = nullptr;
}
