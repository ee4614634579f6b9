// The spray of dirt behind a driven wheel. First version: a spray is placed
// by the wheel's matrix with its direction and amount and goes at its first
// frame update without being drawn; the particles come with the spray's own
// work.
#pragma once

#include "scene/GameObject.h"

class CDirtEffect : public CGameObject {
public:
    // Only the x and y of the direction count.
    CDirtEffect(const D3DXMATRIX* pWorld, const D3DXVECTOR3* pDirection, float fAmount);
    ~CDirtEffect() override;

    static int GetCount() { return s_nCount; }
    float GetAmount() const { return m_fAmount; }

    void DeleteDeviceObjects() override {}
    void FrameMove() override;
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9* pDevice) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override { return S_OK; }

private:
    float m_fAmount;

    static int s_nCount;
};
