#include "terrain/WindowDragPause.h"

#include <QEvent>
#include <QWidget>

CWindowDragPause::CWindowDragPause(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow), m_pause(pWindow)
{
    pWindow->installEventFilter(this);
}

bool CWindowDragPause::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pWindow)
        return QObject::eventFilter(pWatched, pEvent);
    // A window placed before it shows, and fitted as it opens, is moved and
    // sized before it hears of its showing: the program's doing, no reason
    // to hold the simulation.
    if (pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Hide)
        m_bShown = pEvent->type() == QEvent::Show;
    const bool moved = pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize;
    if (moved && m_bShown && m_pWindow->isVisible())
        m_pause.OnUserMove();
    return QObject::eventFilter(pWatched, pEvent);
}
