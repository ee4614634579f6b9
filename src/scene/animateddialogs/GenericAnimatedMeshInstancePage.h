// The "Instance" page (540) of the animated-mesh properties dialog for a
// generic animated mesh: which animation of its record it plays, the
// walking speed (which the chosen animation's entry in the record keeps),
// walking while "Adjust speed" is checked, and its heading. Closing the
// page stops the figure.
#pragma once

#include "platform/win/WinTypes.h"

#include <QWidget>

class CAnimationProperties;
class CAxisControl;
class CGenericAnimatedMesh;

class CGenericAnimatedMeshInstancePage : public QWidget {
public:
    static constexpr int kPage = 540;
    static constexpr int kAnimations = 1650;
    static constexpr int kOrientation = 1216;
    static constexpr int kSpeed = 1545;
    static constexpr int kSpeedText = 1380;
    static constexpr int kAdjustSpeed = 1464;

    CGenericAnimatedMeshInstancePage(QWidget* pParent, CGenericAnimatedMesh* pFigure);
    ~CGenericAnimatedMeshInstancePage() override;

    template <class T>
    T* Control(int nId) const
    {
        return findChild<T*>(QString::number(nId));
    }
    CAxisControl* GetOrientationControl() const { return m_pOrientation; }

    // Shows the figure's speed factor on the trackbar and in its text.
    void UpdateSpeedControls();
    void OnAnimationChosen();
    void OnSpeedScroll(int nCode, int nPosition);
    void OnAdjustSpeed(bool bChecked);

private:
    static LRESULT PageProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    CAnimationProperties* SelectedEntry() const;

    CGenericAnimatedMesh* m_pFigure;
    CAxisControl* m_pOrientation = nullptr;
};
