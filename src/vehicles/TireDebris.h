// Bits of dirt and stone that a driven tyre throws up. First version: a
// piece is placed by its frame (on the ground under the wheel) and goes at
// its first frame update without being drawn; the flight and the drawing
// come with the debris's own work.
#pragma once

#include "scene/GameObject.h"

class CTireDebris : public CGameObject {
public:
    CTireDebris(const D3DXMATRIX* pFrame, float fSize, float fSpeed, const D3DXVECTOR3* pVelocity, D3DCOLOR color);
    ~CTireDebris() override;

    static int GetCount() { return s_nCount; }
    float GetSize() const { return m_fSize; }
    float GetSpeed() const { return m_fSpeed; }

    void DeleteDeviceObjects() override {}
    void FrameMove() override;
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    float m_fSize;
    float m_fSpeed;

    static int s_nCount;
};
