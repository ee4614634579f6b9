#include "terrain/WindowDragPause.h"

#include <QEvent>
#include <QWidget>

CWindowDragPause::CWindowDragPause(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow), m_pause(pWindow)
{
    pWindow->installEventFilter(this);
}

void CWindowDragPause::Place(const QPoint& position)
{
    m_bPlacing = true;
    m_pWindow->move(position);
    m_bPlacing = false;
}

bool CWindowDragPause::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const bool moved = pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize;
    if (pWatched == m_pWindow && moved && !m_bPlacing && m_pWindow->isVisible())
        m_pause.OnUserMove();
    return QObject::eventFilter(pWatched, pEvent);
}
