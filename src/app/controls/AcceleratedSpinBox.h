// Up-down controls that step faster and faster while held. Each stage of the
// table lasts one second of holding, on the program's clock; a pause between
// steps starts again from the first stage.
#pragma once

#include "platform/win/WinTypes.h"

#include <QSpinBox>

#include <vector>

class CAcceleratedSpinBox : public QSpinBox {
public:
    // The step of each second held: {1, 10, 100} or {500, 1000}.
    CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent);
    void stepBy(int nSteps) override;

    // The step after holding for nMilliseconds.
    int StepAfter(DWORD nMilliseconds) const;

private:
    std::vector<int> m_Steps;
    DWORD m_dwHeldSince = 0;
    DWORD m_dwLastStep = 0;
    bool m_bStepped = false;
};
