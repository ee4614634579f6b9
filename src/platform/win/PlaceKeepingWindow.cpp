#include "platform/win/PlaceKeepingWindow.h"

namespace platform {

PlaceKeepingWindow::PlaceKeepingWindow(QWidget* pParent, Qt::WindowFlags flags, POINT* pPlace)
    : QWidget(pParent, flags), m_pPlace(pPlace)
{
}

void PlaceKeepingWindow::closeEvent(QCloseEvent* pEvent)
{
    *m_pPlace = {pos().x(), pos().y()};
    QWidget::closeEvent(pEvent);
}

void PlaceKeepingWindow::MoveToPlace(QWidget* pParent)
{
    adjustSize();
    if (!IsPlaced(*m_pPlace) && pParent) {
        const QRect client(pParent->mapToGlobal(QPoint(0, 0)), pParent->size());
        const QRect frame = frameGeometry();
        *m_pPlace = {client.right() + 1 - frame.width(), client.bottom() + 1 - frame.height()};
    }
    if (IsPlaced(*m_pPlace))
        move(m_pPlace->x, m_pPlace->y);
}

} // namespace platform
