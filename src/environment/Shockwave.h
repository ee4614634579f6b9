// A shock wave: a flat, horizontal ring at an impact that grows at 200
// world units a second and fades out in 0.4 s. It is drawn over everything
// (no depth test) and from both sides, so it shows through hills and from
// below. All shock waves share one ring and its texture, made by the
// application's device restore.
#pragma once

#include "scene/objects/GameObject.h"

class CShockwave : public CGameObject {
public:
    static constexpr int kSegments = 12;
    static constexpr float kGrowthRate = 200.0f;
    static constexpr float kLifetime = 0.4f;

    // At the translation of the source matrix.
    explicit CShockwave(const D3DXMATRIX* pSource);

    void FrameMove() override;
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return RestoreStaticDeviceObjects(pDevice); }
    void DeleteDeviceObjects() override { InvalidateStaticDeviceObjects(); }
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }

    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();
    static IDirect3DVertexBuffer9* GetVertexBuffer() { return s_pVB; }

    // The ring's outer radius; it starts at 1.
    float GetScale() const { return m_fScale; }
    float GetOpacity() { return GetMaterial()->Diffuse.a; }

private:
    float m_fBirthTime;
    float m_fScale = 1.0f;

    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_pVB;
};
