// Tyre tracks left by ground vehicles: the class-wide lifetime of a track
// mark (kept with the vehicle tuning values in the registry) and the track
// marks the wheels lay. First version: a mark is placed by its frame (rows:
// the step along the ground, the tyre's width across it, the ground's up)
// and goes at its first frame update without being drawn; fading marks come
// with the tracks' own work.
#pragma once

#include "scene/GameObject.h"

class CTireTrack : public CGameObject {
public:
    CTireTrack(const D3DXMATRIX* pFrame, float fIntensity);

    // Seconds that a track mark lasts; wheels lay none while it is 0.
    static float GetLifetime() { return s_fLifetime; }
    // A negative lifetime is stored as 0.
    static void SetLifetime(float fSeconds) { s_fLifetime = fSeconds < 0 ? 0.0f : fSeconds; }
    static int GetCount() { return s_nCount; }

    float GetIntensity() const { return m_fIntensity; }

    ~CTireTrack() override;
    void DeleteDeviceObjects() override {}
    void FrameMove() override;
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    float m_fIntensity;

    static float s_fLifetime;
    static int s_nCount;
};
