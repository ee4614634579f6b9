// One puff of a cloud or plume: a camera-facing textured square drawn in
// the transparent pass. A static cloud's puff never changes; a plume's puff
// lives its description's LifeSpan while its opacity, size, spin and rise
// follow their weighted curves, drifting with its random velocity and the
// wind's x and y, and never sinking into the ground. All puffs share one
// texture and one square, made by the first puff and released with the
// last.
#pragma once

#include "environment/VoxelDesc.h"
#include "scene/objects/GameObject.h"

class CCloud;

class CCloudVoxel : public CGameObject {
public:
    // A still puff of a static cloud.
    CCloudVoxel(CCloud* pOwner, const D3DXVECTOR3* pPosition, float fSize, float fOpacity);
    // An animated puff of a plume.
    CCloudVoxel(CCloud* pOwner, const D3DXVECTOR3* pPosition, const VoxelDesc* pDesc);
    ~CCloudVoxel() override;

    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void DeleteDeviceObjects() override;

    // The owner's puff list.
    CCloud* GetOwner() const { return m_pOwner; }
    CCloudVoxel* GetNextVoxel() const { return m_pNextVoxel; }
    void SetOwnerLinks(CCloudVoxel* pPrev, CCloudVoxel* pNext)
    {
        m_pPrevVoxel = pPrev;
        m_pNextVoxel = pNext;
    }
    CCloudVoxel* GetPrevVoxel() const { return m_pPrevVoxel; }

    bool IsAnimated() const { return m_bAnimated; }
    float GetSize() const { return m_fSize; }
    float GetOpacity() { return GetMaterial()->Diffuse.a; }
    float GetSpinAngle() const { return m_fSpinAngle; }
    const D3DXVECTOR3& GetRandomVelocity() const { return m_Desc.RandomVelocity; }
    const D3DMATERIAL9& GetBlackMaterial() const { return m_BlackMaterial; }

    static int GetCount() { return s_nCount; }
    static IDirect3DTexture9* GetTexture() { return s_pTexture; }
    static IDirect3DVertexBuffer9* GetVertexBuffer() { return s_pVB; }

private:
    void Construct(CCloud* pOwner, const D3DXVECTOR3* pPosition);
    void SetOpacity(float fOpacity);
    void SetSize(float fSize);

    D3DMATERIAL9 m_BlackMaterial{};
    CCloud* m_pOwner = nullptr;
    CCloudVoxel* m_pPrevVoxel = nullptr;
    CCloudVoxel* m_pNextVoxel = nullptr;
    bool m_bAnimated = false;
    // A plume puff's description, its random velocity the one drawn for
    // it; the radii are the square's initial and final side.
    VoxelDesc m_Desc;
    float m_fBirthTime = 0;
    float m_fDeathTime = 0;
    float m_fSize = 0;
    float m_fSpinAngle = 0;

    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_pVB;
};
