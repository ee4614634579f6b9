#include "platform/win/Trackbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

namespace {

// A notch of the wheel, in the eighths of a degree Qt counts.
constexpr int kNotch = 120;
// The range a trackbar has until one is set.
constexpr int kDefaultMaximum = 100;
// The page is this part of the range until a page size is set.
constexpr int kPagesInRange = 5;

// Keys held with these are not the bar's: they go on to its window.
bool ForTheWindow(const QKeyEvent* pEvent)
{
    return pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

Trackbar::Trackbar(Qt::Orientation orientation, QWidget* pParent) : QSlider(orientation, pParent)
{
    setInvertedAppearance(orientation == Qt::Vertical);
    setRange(0, kDefaultMaximum);
    setSingleStep(1);
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    QObject::connect(this, &QAbstractSlider::sliderPressed, this, [this] { m_bTracked = false; });
    QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] { OnThumbReleased(); });
}

bool Trackbar::KeyMove(int nKey, int* pnCode, int* pnPosition) const
{
    const int position = value();
    switch (nKey) {
    case Qt::Key_PageUp: *pnCode = TB_PAGEUP, *pnPosition = position - pageStep(); break;
    case Qt::Key_PageDown: *pnCode = TB_PAGEDOWN, *pnPosition = position + pageStep(); break;
    case Qt::Key_Up:
    case Qt::Key_Left: *pnCode = TB_LINEUP, *pnPosition = position - singleStep(); break;
    case Qt::Key_Down:
    case Qt::Key_Right: *pnCode = TB_LINEDOWN, *pnPosition = position + singleStep(); break;
    case Qt::Key_Home: *pnCode = TB_TOP, *pnPosition = minimum(); break;
    case Qt::Key_End: *pnCode = TB_BOTTOM, *pnPosition = maximum(); break;
    default: return false;
    }
    *pnPosition = std::clamp(*pnPosition, minimum(), maximum());
    return true;
}

void Trackbar::keyPressEvent(QKeyEvent* pEvent)
{
    int code = 0;
    int position = 0;
    if (ForTheWindow(pEvent) || !KeyMove(pEvent->key(), &code, &position)) {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
    MoveTo(code, position);
}

void Trackbar::keyReleaseEvent(QKeyEvent* pEvent)
{
    int code = 0;
    int position = 0;
    if (ForTheWindow(pEvent) || !KeyMove(pEvent->key(), &code, &position)) {
        QSlider::keyReleaseEvent(pEvent);
        return;
    }
    pEvent->accept();
    // A held key repeats its press alone; the end comes once, when it is let go.
    if (!pEvent->isAutoRepeat())
        Tell(TB_ENDTRACK);
}

void Trackbar::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->accept();
    const QPoint delta = pEvent->angleDelta();
    m_nWheelRest += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = m_nWheelRest / kNotch;
    if (notches == 0)
        return;
    m_nWheelRest -= notches * kNotch;
    const int step = notches * QApplication::wheelScrollLines() * singleStep();
    MoveTo(notches > 0 ? TB_LINEUP : TB_LINEDOWN, std::clamp(value() - step, minimum(), maximum()));
}

void Trackbar::mousePressEvent(QMouseEvent* pEvent)
{
    m_bMousePressed = true;
    QSlider::mousePressEvent(pEvent);
}

void Trackbar::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QPointer<Trackbar> alive(this);
    // Letting the thumb go ends its own tracking (OnThumbReleased).
    const bool thumb = isSliderDown();
    QSlider::mouseReleaseEvent(pEvent);
    if (!alive || !m_bMousePressed || pEvent->buttons() != Qt::NoButton)
        return;
    m_bMousePressed = false;
    if (!thumb)
        Tell(TB_ENDTRACK);
}

void Trackbar::OnThumbReleased()
{
    const QPointer<Trackbar> alive(this);
    if (m_bTracked) {
        m_bTracked = false;
        Tell(TB_THUMBPOSITION);
        if (!alive)
            return;
    }
    Tell(TB_ENDTRACK);
}

void Trackbar::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == SliderOrientationChange)
        setInvertedAppearance(orientation() == Qt::Vertical);
    else if (change == SliderStepsChange && !m_bSettingPage && pageStep() != m_nRangePage)
        m_bPageSizeSet = true;
    if (change == SliderRangeChange && !m_bPageSizeSet) {
        m_nRangePage = (maximum() - minimum()) / kPagesInRange;
        m_bSettingPage = true;
        setPageStep(m_nRangePage);
        m_bSettingPage = false;
    }
}

void Trackbar::MoveTo(int nCode, int nPosition)
{
    // The owner keeps its value on a code it ignores: the thumb stays with it.
    if (m_nCodesActedOn & TrackbarCodeBit(nCode))
        setValue(nPosition);
    Tell(nCode);
}

void Trackbar::Tell(int nCode)
{
    // A copy: the handler may close the bar's window, and the bar with it.
    if (Notify notify = m_notify)
        notify(nCode, value());
}

void Trackbar::OnAction(int nAction)
{
    int code = 0;
    switch (nAction) {
    case SliderPageStepSub: code = TB_PAGEUP; break;
    case SliderPageStepAdd: code = TB_PAGEDOWN; break;
    case SliderMove:
        code = TB_THUMBTRACK;
        m_bTracked = true;
        break;
    default: return;
    }
    // The action is told after the thumb moved and before the position
    // follows it; the owner reads the position it moved to.
    setValue(sliderPosition());
    Tell(code);
}

void ShowTrackbarPosition(QAbstractSlider* pBar, double fPosition)
{
    pBar->setValue(TrackbarPositionOf(fPosition, pBar->minimum(), pBar->maximum()));
}

} // namespace platform
