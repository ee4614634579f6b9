// The flash that marks a passed course gate: a glowing column rises at each
// of the gate's two posts, widens and fades, and the effect deletes itself
// when its growth has run out (0.625 s with the standard 1, 25, 40). Drawn
// in the transparent pass with its own vertex program, or fixed function
// where vertex programs are not usable.
#pragma once

#include "scene/objects/GameObject.h"

class ID3DXConstantTable;

class CGateEffect : public CGameObject {
public:
    // Half the gate's width: where the columns stand either side of it.
    static constexpr float kPostOffset = 10.5f;
    static constexpr int kSegments = 16;
    static constexpr int kVertices = 4 * kSegments;
    static constexpr int kTriangles = 6 * kSegments;

    // The frame is the gate's (z up, y across the course).
    CGateEffect(const D3DXMATRIX* pFrame, float fInitialSize, float fInitialGrowth, float fGrowthDecay);
    ~CGateEffect() override;

    static int GetCount() { return s_nCount; }
    float GetSize() const { return m_fSize; }
    float GetGrowthRate() const { return m_fGrowthRate; }
    // The drawing path the columns take.
    static bool IsVertexShaderUsable() { return s_bShaderUsable && s_pConstantTable; }

    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    void DeleteDeviceObjects() override { InvalidateStaticDeviceObjects(); }
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return RestoreStaticDeviceObjects(pDevice); }

private:
    static HRESULT CreateBuffers(IDirect3DDevice9* pDevice);
    static void CompileVertexShader(IDirect3DDevice9* pDevice);
    void DrawColumn(IDirect3DDevice9* pDevice, float fSide);

    float m_fInitialGrowth;
    float m_fGrowthDecay;
    float m_fSize;
    float m_fGrowthRate;

    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_pVB;
    static IDirect3DIndexBuffer9* s_pIB;
    static IDirect3DVertexShader9* s_pVertexShader;
    static ID3DXConstantTable* s_pConstantTable;
    static bool s_bShaderUsable;
};
