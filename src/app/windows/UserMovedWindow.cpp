#include "app/windows/UserMovedWindow.h"

#include <QMoveEvent>

void CUserMovedWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The program places the window before it shows, and it hears of that
    // place while still hidden: a move of the shown window is the user's.
    if (isVisible() && event->oldPos() != event->pos())
        OnUserMoved();
}
