// The objects all dust voxels share: the dust effect, the square, the puff
// and mask textures and the picture of the ground's colours, which is read
// anew at every restore so that a newly chosen picture recolours the puffs
// at once.
#include "environment/DustVoxel.h"

#include "app/log/Log.h"
#include "environment/VoxelDrawing.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "resources/VoxelTextures.h"
#include "terrain/Terrain.h"

namespace {

constexpr int kDustEffectResource = 953;

bool HasShaderModel11(IDirect3DDevice9* pDevice)
{
    // The structure starts zeroed, so if the query fails and writes nothing, both versions compare
    // below 1.1 and the answer is false.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
}

} // namespace

ID3DXEffect* CDustVoxel::s_pEffect = nullptr;
IDirect3DTexture9* CDustVoxel::s_pPuffTexture = nullptr;
IDirect3DTexture9* CDustVoxel::s_pMaskTexture = nullptr;
IDirect3DTexture9* CDustVoxel::s_pDustColorTexture = nullptr;
IDirect3DVertexBuffer9* CDustVoxel::s_pVB = nullptr;

// Each object but the colour picture is made only while its pointer is null, so the call can be
// repeated: after an early return the next call keeps what was made and goes on from the object
// that failed. A missing effect does not stop the restore, because RenderTransparent then draws
// with the fixed pipeline.
HRESULT CDustVoxel::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!s_pEffect) {
        if (!HasShaderModel11(pDevice)) {
            LogPrint("FAILURE: (DustVoxel) VS version < 1.1, using default shader.", false);
        } else if (FAILED(D3DXCreateEffectFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(kDustEffectResource),
                                                        nullptr, nullptr, D3DXSHADER_DEBUG, nullptr, &s_pEffect,
                                                        nullptr))) {
            voxel::Release(s_pEffect);
            LogPrint("FAILURE: Dust Voxel FX file from resource. Using Default shaders.", false);
        }
    }
    HRESULT hr = S_OK;
    if (!s_pVB) {
        hr = voxel::CreateSquare(pDevice, &s_pVB, "Failed to create dust voxel vertex buffer",
                                 "CDustVoxel::RestoreStaticDeviceObjects()", "Failed to lock dust voxel vertex buffer",
                                 "CDustVoxel::RestoreDeviceObjects()");
        if (FAILED(hr))
            return hr;
    }
    if (!s_pPuffTexture && FAILED(hr = voxel::CreateTexture(pDevice, DustPuffResource(), &s_pPuffTexture))) {
        LogPrint("Failed to create dust voxel texture in CDustVoxel::RestoreStaticDeviceObjects()", false);
        return hr;
    }
    if (!s_pMaskTexture && FAILED(hr = voxel::CreateTexture(pDevice, DustMaskResource(), &s_pMaskTexture))) {
        LogPrint("Failed to create dust voxel mask texture in CDustVoxel::RestoreStaticDeviceObjects()", false);
        return hr;
    }
    // The old picture has to be let go before the next call writes a new pointer over it, or its
    // reference would be lost.
    voxel::Release(s_pDustColorTexture);
    hr = voxel::CreateTextureFromFile(pDevice, CTerrain::GetLayerProfile()->DustColorTexture, &s_pDustColorTexture);
    // A picture there but refused has been said by the reader.
    if (FAILED(hr) && !platform::fs::IsRefused(CTerrain::GetLayerProfile()->DustColorTexture,
                                               platform::fs::FileKind::kPicture))
        LogPrint("Did NOT find a dust voxel color texture in CDustVoxel::RestoreStaticDeviceObjects()", false);
    // By now hr holds the result of reading the colour picture, so the caller gets a failure code
    // when there is none, although the square and the other textures are in place. Drawing copes
    // with the null pointer by choosing a NoColor technique.
    return hr;
}

void CDustVoxel::InvalidateStaticDeviceObjects()
{
    // These pointers are static, so letting them go through one voxel takes them from all dust
    // voxels until the next restore.
    voxel::Release(s_pVB);
    voxel::Release(s_pPuffTexture);
    voxel::Release(s_pMaskTexture);
    voxel::Release(s_pDustColorTexture);
    voxel::Release(s_pEffect);
}

HRESULT CDustVoxel::RestoreDeviceObjects(IDirect3DDevice9* pDevice) { return RestoreStaticDeviceObjects(pDevice); }

void CDustVoxel::DeleteDeviceObjects() { InvalidateStaticDeviceObjects(); }
