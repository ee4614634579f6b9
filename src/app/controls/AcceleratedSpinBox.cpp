#include "app/controls/AcceleratedSpinBox.h"

#include "platform/time/Clock.h"

#include <algorithm>

namespace {

// Steps closer than this belong to one press of the arrow.
constexpr DWORD kRepeatGapMs = 400;

} // namespace

CAcceleratedSpinBox::CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent)
    : QSpinBox(pParent), m_Steps(steps)
{
    // A typed number counts at the next arrow click or when the box is left.
    setKeyboardTracking(false);
}

int CAcceleratedSpinBox::StepAfter(DWORD nMilliseconds) const
{
    const size_t stage = std::min(size_t(nMilliseconds / 1000), m_Steps.size() - 1);
    return m_Steps[stage];
}

void CAcceleratedSpinBox::stepBy(int nSteps)
{
    const DWORD now = timeGetTime();
    // Unsigned differences stay right across the counter's wrap.
    if (!m_bStepped || now - m_dwLastStep > kRepeatGapMs)
        m_dwHeldSince = now;
    m_bStepped = true;
    m_dwLastStep = now;
    interpretText(); // the up-down starts from what the edit holds
    QSpinBox::stepBy(nSteps * StepAfter(now - m_dwHeldSince));
}
