/*
 * Refuses Qt's own closing and leaves the window's end to the m_close callback.
 */
#include "app/windows/SingleDialogWindow.h"

#include <QCloseEvent>

void SingleDialogWindow::closeEvent(QCloseEvent* pEvent)
{
    pEvent->ignore();
    m_close();
}

void SingleDialogWindow::moveEvent(QMoveEvent* pEvent)
{
    QDialog::moveEvent(pEvent);
    if (m_moved)
        m_moved();
}
