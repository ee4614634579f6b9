// A marker of two crossed lines, placed through its world matrix.
//
// First version: the marker keeps its size, colour and shown flag; it
// draws nothing yet, its drawing comes with the instruments' own work.
#pragma once

#include "scene/GameObject.h"

class CCrosshairs : public CGameObject {
public:
    // fSize is the half-length of each line, in grid units.
    CCrosshairs(float fSize, D3DCOLOR color);
    ~CCrosshairs() override;

    float GetSize() const { return m_fSize; }
    D3DCOLOR GetColor() const { return m_Color; }
    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    float m_fSize;
    D3DCOLOR m_Color;
    bool m_bShown = true;
};
