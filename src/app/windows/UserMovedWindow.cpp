#include "app/windows/UserMovedWindow.h"

#include <QMoveEvent>

void CUserMovedWindow::PlaceAt(QPoint position)
{
    m_requested = position;
    move(position);
}

void CUserMovedWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const bool asked = event->pos() == m_requested;
    m_requested = QPoint(INT_MIN, INT_MIN);
    if (!asked && isVisible() && event->oldPos() != event->pos())
        OnUserMoved();
}
