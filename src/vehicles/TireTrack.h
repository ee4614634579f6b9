// Tyre tracks left by ground vehicles: one textured quad laid on the ground
// under a wheel that fades out over the class-wide lifetime (kept with the
// vehicle tuning values in the registry) and then deletes itself. The frame
// gives the mark its size: rows the step along the ground, the tyre's width
// across it, the ground's up.
#pragma once

#include "scene/objects/GameObject.h"

class CTireTrack : public CGameObject {
public:
    CTireTrack(const D3DXMATRIX* pFrame, float fIntensity);

    // Seconds that a track mark lasts; wheels lay none while it is 0.
    static float GetLifetime() { return s_fLifetime; }
    // A negative lifetime is stored as 0.
    static void SetLifetime(float fSeconds) { s_fLifetime = fSeconds < 0 ? 0.0f : fSeconds; }
    static int GetCount() { return s_nCount; }

    float GetIntensity() const { return m_fIntensity; }
    // Intensity / 2 within 0..1: the mark's opacity at its birth.
    float GetPeakOpacity() const { return m_fPeakOpacity; }
    float GetOpacity() { return GetMaterial()->Diffuse.a; }

    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    ~CTireTrack() override;
    void DeleteDeviceObjects() override { InvalidateStaticDeviceObjects(); }
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return RestoreStaticDeviceObjects(pDevice); }

private:
    void SetOpacity(float fOpacity);
    void DrawQuad(IDirect3DDevice9* pDevice);

    float m_fIntensity;
    D3DXVECTOR3 m_vCentre;
    float m_fRadius;
    float m_fBirthTime;
    float m_fPeakOpacity;

    static float s_fLifetime;
    static int s_nCount;
    static IDirect3DTexture9* s_pTexture;
    static IDirect3DVertexBuffer9* s_pVB;
    static IDirect3DVertexDeclaration9* s_pDeclaration;
};
