#include "app/windows/MovePausingDialog.h"

#include "platform/win/ShownText.h"

#include <QMoveEvent>

CMovePausingDialog::CMovePausingDialog(QWidget* pParent, const char* pszTitle, int nId)
    : QWidget(pParent, Qt::Tool), m_pause(this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(platform::ShownText(pszTitle));
    setObjectName(QString::number(nId));
}

void CMovePausingDialog::moveEvent(QMoveEvent* pEvent)
{
    // Only the user's moves: placing the dialog is no reason to pause.
    if (pEvent->spontaneous())
        m_pause.OnUserMove();
    QWidget::moveEvent(pEvent);
}
