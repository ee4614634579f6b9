// One piece of an explosion: a glow, a spark, a smoke puff or a flame, drawn
// in the transparent pass as a square cut from one texture atlas. Each kind
// has its own way of facing the camera, moving and fading; all delete
// themselves when their life is over. They share the atlas, four squares
// and a vertex declaration, made by the application's device restore.
#pragma once

#include "scene/objects/GameObject.h"

class CExplosionVoxel : public CGameObject {
public:
    enum Kind { kGlow = 0, kSpark = 1, kSmoke = 2, kFlame = 3 };

    CExplosionVoxel(const D3DXVECTOR3* pPosition, float fSize, float fLife);
    CExplosionVoxel(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity, const D3DXVECTOR2* pSizes,
                    float fLife);
    CExplosionVoxel(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity, float fInitialSize,
                    float fFinalSize, float fLife, float fSpinAngle, float fSpinRate);
    // A flame: the velocity comes after the sizes, unlike the smoke's form.
    CExplosionVoxel(const D3DXVECTOR3* pPosition, float fInitialSize, float fFinalSize,
                    const D3DXVECTOR3* pVelocity, float fLife, float fSpinAngle, float fSpinRate);

    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return RestoreStaticDeviceObjects(pDevice); }
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void DeleteDeviceObjects() override { InvalidateStaticDeviceObjects(); }

    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DTexture9* GetAtlas() { return s_pTexture; }

    int GetKind() const { return m_nKind; }
    float GetBirthTime() const { return m_fBirthTime; }
    float GetLife() const { return m_fDeathTime - m_fBirthTime; }
    const D3DXVECTOR3& GetStartPosition() const { return m_vStart; }
    D3DXVECTOR2 GetSizes() const { return D3DXVECTOR2(m_fSize0, m_fSize1); }
    float GetSpinRate() const { return m_fSpinRate; }
    // Where and how big the last queueing step put the voxel.
    const D3DXVECTOR3& GetCurrentPosition() const { return m_vCurrent; }
    float GetCurrentSize() const { return m_fCurrentSize; }
    // Moves the voxel to its place at the present time and says how far
    // the camera-distance key is shifted (smoke behind, flames in front).
    float Advance();

private:
    void Start(int nKind, const D3DXVECTOR3* pPosition, float fSize0, float fSize1, float fLife);
    // The world matrix and opacity of the kind at the fraction p of life.
    float PlaceGlow(float p);
    float PlaceSpark(float p);
    float PlacePuff(float p);

    int m_nKind = kGlow;
    float m_fBirthTime = 0, m_fDeathTime = 0;
    D3DXVECTOR3 m_vStart{0, 0, 0};
    float m_fSize0 = 0, m_fSize1 = 0;
    float m_fSpinAngle = 0, m_fSpinRate = 0;
    D3DXVECTOR3 m_vCurrent{0, 0, 0};
    float m_fCurrentSize = 0;

    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_apVB[4];
    static IDirect3DVertexDeclaration9* s_pDeclaration;
};
