// A clod of dirt thrown up by a wheel digging into loose ground: up to 100
// point sprites that leap up and back against the wheel's motion, fall
// under triple gravity, spread on the ground, slow down and fade, then the
// cloud deletes itself.
#pragma once

#include "scene/objects/GameObject.h"

class CDirtEffect : public CGameObject {
public:
    static constexpr int kMaxPoints = 100;

    // The wheel's matrix, its velocity (only x and y count) and an amount
    // in [0, 1) that sets how many points are drawn.
    CDirtEffect(const D3DXMATRIX* pWorld, const D3DXVECTOR3* pDirection, float fAmount);
    ~CDirtEffect() override;

    static int GetCount() { return s_nCount; }
    float GetAmount() const { return m_fAmount; }
    int GetPointCount() const { return m_nPointCount; }
    bool HasLanded() const { return m_bLanded != 0; }
    float GetFadeRate() const { return m_fFadeRate; }
    void SetFadeRate(float fRate) { m_fFadeRate = fRate; }
    float GetPointSize() const { return m_fPointSize; }
    float GetScale() const { return m_fScale; }

    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    void DeleteDeviceObjects() override { InvalidateStaticDeviceObjects(); }
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return RestoreStaticDeviceObjects(pDevice); }

private:
    void DrawPoints(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique, float fFov);

    float m_fAmount;
    int m_nPointCount;
    int m_bLanded = 0;
    float m_fFadeRate;
    float m_fPointSize = 2;
    float m_fPointGrowth = 4;
    float m_fScale = 1;
    float m_fScaleGrowth = 1;
    int m_nViewportHeight = 0;

    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_pVB;
    static IDirect3DVertexDeclaration9* s_pDeclaration;
};
