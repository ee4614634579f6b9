// A marker of two crossed lines through the origin of its world matrix,
// along its z and y axes, drawn unlit in its colour.
#pragma once

#include "scene/objects/GameObject.h"

class CCrosshairs : public CGameObject {
public:
    // fSize is the half-length of each line, in grid units.
    CCrosshairs(float fSize, D3DCOLOR color);
    ~CCrosshairs() override;

    float GetSize() const { return m_fSize; }
    D3DCOLOR GetColor() const { return m_Color; }
    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }

    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;

private:
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    float m_fSize;
    D3DCOLOR m_Color;
    bool m_bShown = true;
};
