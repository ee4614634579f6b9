// Up-down controls that step faster and faster while held. Each stage of the
// table lasts one second of holding, counted from the press of the arrow
// (with the mouse or the keyboard) on the wall clock, so neither the delay
// before the first repeat nor slow frames move the stages. A step without a
// held arrow (the wheel) is a step of the first stage.
#pragma once

#include "app/controls/NumberSpinBox.h"
#include "platform/win/WinTypes.h"

#include <vector>

class CAcceleratedSpinBox : public CNumberSpinBox {
public:
    // The step of each second held: {1, 10, 100} or {500, 1000}.
    CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent);
    void stepBy(int nSteps) override;

    // The step after holding for nMilliseconds.
    int StepAfter(DWORD nMilliseconds) const;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void keyReleaseEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    std::vector<int> m_Steps;
    // When the arrow held now was pressed; meaningful while m_bHeld.
    DWORD m_dwHeldSince = 0;
    bool m_bHeld = false;
};
