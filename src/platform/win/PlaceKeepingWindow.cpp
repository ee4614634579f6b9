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

} // namespace platform
