// The forward observer on foot, whose eyes the main camera becomes.
//
// First version: the single observer with its pose and the switch of its
// night-vision illuminator, which lights the indicator lamp in the main
// camera's night-vision picture. Walking, looking, the head bob, the
// illuminator light itself and the range finder come with the observer's
// work.
#pragma once

#include "scene/GameObject.h"

class CRomad : public CGameObject {
public:
    // Makes the observer at the pose when there is none; returns it.
    static CRomad* Create(const D3DXMATRIX* pPose);
    static void Destroy();
    static CRomad* GetRomad() { return s_pRomad; }

    void ToggleNodIndicator() { m_bNodLight = !m_bNodLight; }
    int IsNodIndicatorOn() const { return m_bNodLight; }

    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    explicit CRomad(const D3DXMATRIX* pPose);
    ~CRomad() override;

    int m_bNodLight = 0;

    static CRomad* s_pRomad;
};
