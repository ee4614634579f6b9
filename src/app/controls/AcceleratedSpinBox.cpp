#include "app/controls/AcceleratedSpinBox.h"

#include "platform/time/Clock.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

bool IsArrowKey(const QKeyEvent* pEvent)
{
    switch (pEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

} // namespace

CAcceleratedSpinBox::CAcceleratedSpinBox(const std::vector<int>& steps, QWidget* pParent)
    : CNumberSpinBox(pParent), m_Steps(steps) {}

int CAcceleratedSpinBox::StepAfter(DWORD nMilliseconds) const
{
    const size_t stage = std::min(size_t(nMilliseconds / 1000), m_Steps.size() - 1);
    return m_Steps[stage];
}

void CAcceleratedSpinBox::stepBy(int nSteps)
{
    // Unsigned differences stay right across the counter's wrap.
    const int step = m_bHeld ? StepAfter(timeGetTime() - m_dwHeldSince) : m_Steps.front();
    // The up-down starts from what the edit holds, once it is read.
    CNumberSpinBox::stepBy(nSteps * step);
}

// The press starts the count; the repeats, the first of them long after it,
// only continue it.
void CAcceleratedSpinBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (IsArrowKey(pEvent) && !pEvent->isAutoRepeat()) {
        m_dwHeldSince = timeGetTime();
        m_bHeld = true;
    }
    CNumberSpinBox::keyPressEvent(pEvent);
}

void CAcceleratedSpinBox::keyReleaseEvent(QKeyEvent* pEvent)
{
    if (IsArrowKey(pEvent) && !pEvent->isAutoRepeat())
        m_bHeld = false;
    CNumberSpinBox::keyReleaseEvent(pEvent);
}

void CAcceleratedSpinBox::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        m_dwHeldSince = timeGetTime();
        m_bHeld = true;
    }
    CNumberSpinBox::mousePressEvent(pEvent);
}

void CAcceleratedSpinBox::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_bHeld = false;
    CNumberSpinBox::mouseReleaseEvent(pEvent);
}

void CAcceleratedSpinBox::focusOutEvent(QFocusEvent* pEvent)
{
    m_bHeld = false;
    CNumberSpinBox::focusOutEvent(pEvent);
}
