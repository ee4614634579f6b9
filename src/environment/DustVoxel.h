// Dust voxels: the dust clouds that ground vehicles raise.
//
// First version: only the class-wide dust colour texture, named by the
// terrain's layer profile, which the voxels are tinted with. The voxels
// themselves come later.
#pragma once

#include "platform/gfx/D3D9.h"

class CDustVoxel {
public:
    // Loads the layer profile's dust colour texture anew.
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DTexture9* GetDustColorTexture() { return s_pDustColorTexture; }

private:
    static IDirect3DTexture9* s_pDustColorTexture;
};
