#include "terrain/WindowDragPause.h"

#include "platform/win/FramePlace.h"

#include <QEvent>
#include <QWidget>

CWindowDragPause::CWindowDragPause(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow), m_pause(pWindow)
{
    pWindow->installEventFilter(this);
}

void CWindowDragPause::Place(const QPoint& position)
{
    m_bPlacing = true;
    platform::PlaceFrameTopLeft(m_pWindow, position);
    m_bPlacing = false;
}

bool CWindowDragPause::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pWindow)
        return QObject::eventFilter(pWatched, pEvent);
    // A window being fitted as it opens is sized before it hears of its
    // showing: the program's doing, no reason to hold the simulation.
    if (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Hide)
        m_bShown = pEvent->type() == QEvent::Show;
    const bool moved = pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize;
    if (moved && m_bShown && !m_bPlacing && m_pWindow->isVisible())
        m_pause.OnUserMove();
    return QObject::eventFilter(pWatched, pEvent);
}
