// Bits of dirt and stone that a driven tyre throws up behind it: a small
// dark cube flung from the ground under the wheel that flies under gravity,
// tumbles, and deletes itself when it falls below the height it started
// from.
#pragma once

#include "scene/objects/GameObject.h"

class CTireDebris : public CGameObject {
public:
    CTireDebris(const D3DXMATRIX* pFrame, float fSize, float fSpeed, const D3DXVECTOR3* pVelocity, D3DCOLOR color);
    ~CTireDebris() override;

    static int GetCount() { return s_nCount; }
    float GetSize() const { return m_fSize; }
    float GetSpeed() const { return m_fSpeed; }
    float GetFloorHeight() const { return m_fFloor; }

    void DeleteDeviceObjects() override;
    void FrameMove() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    float m_fSize;
    float m_fSpeed;
    float m_fFloor;
    D3DXVECTOR3 m_vAcceleration;
    IDirect3DVertexBuffer9* m_pVB = nullptr;

    static int s_nCount;
    static IDirect3DIndexBuffer9* s_pIB;
};
