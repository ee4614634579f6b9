#include "app/windows/UserMovedWindow.h"

#include "platform/win/FramePlace.h"

#include <QMoveEvent>

void CUserMovedWindow::PlaceAt(QPoint position)
{
    platform::PlaceFrameTopLeft(this, position);
    m_requested = geometry().topLeft();
}

void CUserMovedWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const bool asked = geometry().topLeft() == m_requested;
    m_requested = QPoint(INT_MIN, INT_MIN);
    if (!asked && isVisible() && event->oldPos() != event->pos())
        OnUserMoved();
}
