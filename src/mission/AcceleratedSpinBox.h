// The up-down controls of the mission properties dialog: held down, they
// step faster and faster. Each stage of the table lasts one second of
// holding; a pause between clicks starts again from the first stage.
#pragma once

#include <QElapsedTimer>
#include <QSpinBox>

#include <vector>

class CAcceleratedSpinBox : public QSpinBox {
public:
    // The step of each second held: {1, 10, 100} or {500, 1000}.
    CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent);
    void stepBy(int nSteps) override;

    // The step after holding for nMilliseconds.
    int StepAfter(qint64 nMilliseconds) const;

private:
    std::vector<int> m_Steps;
    QElapsedTimer m_Held;
    QElapsedTimer m_SinceLastStep;
};
