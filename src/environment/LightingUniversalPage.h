// The lighting manager's "Universal" page: the lighting model (ambient,
// directional and daylight levels, the sun's direction), specular lighting,
// fog distances, the terrain's render switches and colour scheme, and the
// monochrome terrain and sky colours.
#pragma once

#include "environment/LightingPageControls.h"

class CAxisControl;
class QWidget;

class CLightingUniversalPage {
public:
    explicit CLightingUniversalPage(QWidget* pParent);
    ~CLightingUniversalPage();

    QWidget* GetWidget() const { return m_pPage; }
    QWidget* GetControl(int nId) const { return m_controls.Find(nId); }
    CAxisControl* GetDirectionControl() const { return m_pDirection; }
    // Every control from the current values, then the check states.
    void Fill();
    // The check boxes' states and what is enabled.
    void RefreshCheckStates();
    // A drag step of the direction control, in radians per axis.
    void TurnSun(float fHorizontal, float fVertical);

private:
    void Build();
    void BuildTrackbars();
    void BuildSwitches();
    void BuildSchemes();
    void BuildColors();
    void FillTrackbars();
    void FillColors();
    void EnableColorControls(bool bEnable);
    void OnFogStart();
    void OnFogEnd();
    void OnDistanceFog();
    void OnScheme(int nScheme);
    void OnTerrainColor();
    void OnSkyColor();

    QWidget* m_pPage;
    CLightingPageControls m_controls;
    CAxisControl* m_pDirection = nullptr;
    bool m_bFilling = false;
};
