#include "mission/AcceleratedSpinBox.h"

#include <algorithm>

namespace {

// Steps closer than this belong to one press of the arrow.
constexpr qint64 kRepeatGapMs = 400;

} // namespace

CAcceleratedSpinBox::CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent)
    : QSpinBox(pParent), m_Steps(steps)
{
    // A typed number counts at the next arrow click or when the box is left.
    setKeyboardTracking(false);
}

int CAcceleratedSpinBox::StepAfter(qint64 nMilliseconds) const
{
    const size_t stage = std::min(size_t(nMilliseconds / 1000), m_Steps.size() - 1);
    return m_Steps[stage];
}

void CAcceleratedSpinBox::stepBy(int nSteps)
{
    if (!m_SinceLastStep.isValid() || m_SinceLastStep.elapsed() > kRepeatGapMs)
        m_Held.start();
    m_SinceLastStep.start();
    interpretText(); // the up-down starts from what the edit holds
    QSpinBox::stepBy(nSteps * StepAfter(m_Held.elapsed()));
}
