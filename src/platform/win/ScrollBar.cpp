#include "platform/win/ScrollBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* pParent) : QScrollBar(orientation, pParent)
{
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    QObject::connect(this, &QAbstractSlider::sliderPressed, this, [this] { m_bThumbHeld = true; });
    QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] { OnThumbReleased(); });
    WatchWindow();
}

void ScrollBar::OnAction(int nAction)
{
    int request = 0;
    switch (nAction) {
    case SliderSingleStepSub: request = SB_LINEUP; break;
    case SliderSingleStepAdd: request = SB_LINEDOWN; break;
    case SliderPageStepSub: request = SB_PAGEUP; break;
    case SliderPageStepAdd: request = SB_PAGEDOWN; break;
    case SliderToMinimum: request = SB_TOP; break;
    case SliderToMaximum: request = SB_BOTTOM; break;
    case SliderMove:
        // A move with no hand on the thumb (the wheel, a position the
        // thumb was let go at) is a position and its end at once: told as
        // a track, it would open a drag that no release ever closes.
        if (!isSliderDown()) {
            const QPointer<ScrollBar> alive(this);
            Tell(SB_THUMBPOSITION, sliderPosition());
            if (alive)
                Tell(SB_ENDSCROLL, sliderPosition());
            return;
        }
        request = SB_THUMBTRACK;
        m_bThumbHeld = true;
        break;
    default: return;
    }
    m_bStepped = m_bStepped || m_bStepping;
    Tell(request, sliderPosition());
}

void ScrollBar::OnThumbReleased()
{
    if (!m_bThumbHeld)
        return;
    m_bThumbHeld = false;
    const QPointer<ScrollBar> alive(this);
    Tell(SB_THUMBPOSITION, sliderPosition());
    if (alive)
        Tell(SB_ENDSCROLL, sliderPosition());
}

void ScrollBar::Tell(int nRequest, int nPosition)
{
    // A copy: the handler may close the bar's window, and the bar with it.
    if (Notify notify = m_notify)
        notify(nRequest, nPosition);
    if (nRequest != SB_ENDSCROLL)
        m_bMenuActed = true;
}

void ScrollBar::EndDrag()
{
    const QPointer<ScrollBar> alive(this);
    // The release the bar will not get: it also clears the bar's own memory
    // of the pressed thumb, so a later move is no drag.
    const QPointF at = mapFromGlobal(QCursor::pos());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        if (!alive || !isSliderDown())
            break;
        QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QScrollBar::mouseReleaseEvent(&release);
    }
    if (alive && isSliderDown())
        setSliderDown(false);
    // The owner may have blocked the bar's signals while it hides or
    // disables the bar: the release is told all the same.
    if (alive)
        OnThumbReleased();
}

bool ScrollBar::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ParentChange || pEvent->type() == QEvent::Show)
        WatchWindow();
    return QScrollBar::event(pEvent);
}

void ScrollBar::mousePressEvent(QMouseEvent* pEvent)
{
    m_bStepped = false;
    m_bStepping = pEvent->button() == Qt::LeftButton;
    QScrollBar::mousePressEvent(pEvent);
    // On the thumb: a drag, which its release ends.
    if (isSliderDown())
        m_bStepping = false;
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const bool stepped = m_bStepping && m_bStepped && pEvent->button() == Qt::LeftButton;
    if (pEvent->button() == Qt::LeftButton)
        m_bStepping = m_bStepped = false;
    const QPointer<ScrollBar> alive(this);
    QScrollBar::mouseReleaseEvent(pEvent);
    if (alive && stepped)
        Tell(SB_ENDSCROLL, sliderPosition());
}

void ScrollBar::hideEvent(QHideEvent* pEvent)
{
    EndDrag();
    m_bStepping = m_bStepped = false;
    QScrollBar::hideEvent(pEvent);
}

void ScrollBar::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::EnabledChange && !isEnabled())
        EndDrag();
    QScrollBar::changeEvent(pEvent);
}

void ScrollBar::contextMenuEvent(QContextMenuEvent* pEvent)
{
    const QPointer<ScrollBar> alive(this);
    const int before = value();
    m_bMenuActed = false;
    QScrollBar::contextMenuEvent(pEvent);
    if (!alive)
        return;
    // "Scroll here" sets the position without an action of its own.
    if (!m_bMenuActed && value() != before) {
        Tell(SB_THUMBPOSITION, value());
        if (!alive)
            return;
    }
    if (m_bMenuActed)
        Tell(SB_ENDSCROLL, value());
}

bool ScrollBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A modal window takes the button's release from the bar's window.
    if (pWatched == m_pWatchedWindow && pEvent->type() == QEvent::WindowBlocked)
        EndDrag();
    return QScrollBar::eventFilter(pWatched, pEvent);
}

void ScrollBar::WatchWindow()
{
    QWidget* top = window();
    if (top == m_pWatchedWindow)
        return;
    if (m_pWatchedWindow)
        m_pWatchedWindow->removeEventFilter(this);
    m_pWatchedWindow = top;
    if (top != this)
        top->installEventFilter(this);
}

} // namespace platform
