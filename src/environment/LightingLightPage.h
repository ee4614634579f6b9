// The lighting manager's "Light" page: one placed light's type, falloff,
// view, colour, range, cone angle and direction, and the walk to the
// previous and next editable light.
#pragma once

#include "environment/LightingPageControls.h"

class CAxisControl;
class CLight;
class QWidget;

class CLightingLightPage {
public:
    explicit CLightingLightPage(QWidget* pParent);
    ~CLightingLightPage();

    QWidget* GetWidget() const { return m_pPage; }
    QWidget* GetControl(int nId) const { return m_controls.Find(nId); }
    CAxisControl* GetDirectionControl() const { return m_pDirection; }
    CLight* GetLight() const { return m_pLight; }
    // Shows pLight (or nothing); Fill shows it again.
    void SetLight(CLight* pLight) { m_pLight = pLight; }
    void Fill();
    // A drag step of the direction control, in radians per axis.
    void TurnLight(float fHorizontal, float fVertical);
    // "Next light -->" (+1) and "<--  Prev light" (-1).
    void Step(int nDirection);
    void RepaintDirection();

private:
    void Build();
    void BuildTypeAndFalloff();
    void BuildColorAndRange();
    void FillRadios();
    void FillTrackbars();
    void OnChooseColor();
    static CLight* FindEditable(CLight* pFrom, int nDirection);

    QWidget* m_pPage;
    CLightingPageControls m_controls;
    CLight* m_pLight = nullptr;
    QWidget* m_pDirectionPlaceholder = nullptr;
    CAxisControl* m_pDirection = nullptr;
};
