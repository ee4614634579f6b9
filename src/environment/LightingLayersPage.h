// The lighting manager's "Layers" page: a working copy of the terrain's
// layer profile, edited one layer at a time and handed back to the terrain
// after every change.
#pragma once

#include "environment/LightingPageControls.h"
#include "terrain/TerrainLayerProfile.h"

class QWidget;

class CLightingLayersPage {
public:
    // Takes its copy of the terrain's profile now.
    explicit CLightingLayersPage(QWidget* pParent);

    QWidget* GetWidget() const { return m_pPage; }
    QWidget* GetControl(int nId) const { return m_controls.Find(nId); }
    int GetCurrentLayer() const { return m_nLayer; }
    const CTerrainLayerProfile& GetProfileCopy() const { return m_profile; }
    void Fill();

private:
    void Build();
    void OnTrackbar();
    void OnSwitch(int nId);
    void RunWithTimerStopped(void (*pAction)(HWND, CTerrainLayerProfile*));
    bool LayerUsable() const;

    QWidget* m_pPage;
    CLightingPageControls m_controls;
    CTerrainLayerProfile m_profile;
    int m_nLayer = 0;
};
