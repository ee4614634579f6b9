// Dust voxels: the puffs of dust (or, with Flags bit 0, black smoke) that
// ground vehicles' wheels raise. Each is a camera-facing square that grows,
// fades, spins, rises and drifts by its VoxelDesc, tinted from the layer
// profile's picture of the ground's colours at the place it was made. Where
// the square reaches into the ground the part below is masked out, so a
// puff never shows through the hillside it sits on.
//
// All dust voxels share one square, the puff, mask and colour textures and
// the dust effect (resource 953), made by the application's device restore
// (DustVoxelDevice.cpp). Dust voxels are not saved, and a scene load leaves
// them to end on their own.
#pragma once

#include "environment/VoxelDesc.h"
#include "scene/objects/GameObject.h"

class CDustVoxel : public CGameObject {
public:
    static constexpr int kBlackSmokeFlag = 0x1;

    CDustVoxel(const D3DXVECTOR3* pPosition, const VoxelDesc* pDesc);
    ~CDustVoxel() override;

    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void DeleteDeviceObjects() override;

    // Makes the shared objects that are missing and loads the layer
    // profile's dust colour picture anew.
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DTexture9* GetDustColorTexture() { return s_pDustColorTexture; }
    static ID3DXEffect* GetDustEffect() { return s_pEffect; }
    static CDustVoxel* GetFirst() { return s_pFirst; }
    CDustVoxel* GetNextDustVoxel() const { return m_pNext; }

    // The effect technique for the flags, the colour picture's presence,
    // the vertex shader version and masking.
    static const char* ChooseTechnique(bool bBlackSmoke, bool bHasColor, bool bVertexShader20, bool bMasked);

    float GetRadius() const { return m_fRadius; }
    float GetOpacity() { return GetMaterial()->Diffuse.a; }
    D3DXVECTOR2 GetDustUV() const { return D3DXVECTOR2(m_fDustU, m_fDustV); }
    // (greatest corner height, least mask coordinate, mask slope) of the
    // last drawing that reached the ground.
    D3DXVECTOR3 GetMaskingConstants() const { return D3DXVECTOR3(m_fTopCorner, m_fLeastMask, m_fMaskSlope); }
    // Works out the ground mask for the square as it is placed now; true
    // when part of it lies below the ground.
    bool ComputeMask();

private:
    void DrawWithDustEffect(IDirect3DDevice9* pDevice, bool bMasked);
    void DrawFixedFunction(IDirect3DDevice9* pDevice);

    CDustVoxel* m_pPrev = nullptr;
    CDustVoxel* m_pNext = nullptr;
    // The description it was made with: its curves, flags and velocities.
    VoxelDesc m_Desc;
    float m_fBirthTime = 0, m_fDeathTime = 0;
    float m_fRadius = 0;
    float m_fDustU = 0, m_fDustV = 0;
    float m_fTopCorner = 0, m_fLeastMask = 0, m_fMaskSlope = 0;
    float m_fSpinAngle = 0;

    static CDustVoxel* s_pFirst;
    static CDustVoxel* s_pLast;
    static ID3DXEffect* s_pEffect;
    static IDirect3DTexture9* s_pPuffTexture;
    static IDirect3DTexture9* s_pMaskTexture;
    static IDirect3DTexture9* s_pDustColorTexture;
    static IDirect3DVertexBuffer9* s_pVB;
};
