#include "platform/win/OwnedWindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace platform {

namespace {

bool IsEscape(const QEvent* pEvent) { return static_cast<const QKeyEvent*>(pEvent)->key() == Qt::Key_Escape; }

} // namespace

OwnedWindowKeys::OwnedWindowKeys(QWidget* pFrame) : QObject(pFrame), m_pFrame(pFrame)
{
    qApp->installEventFilter(this);
}

bool OwnedWindowKeys::IsOwnedModeless(const QWidget* pFrame, const QWidget* pWindow)
{
    if (!pWindow || pWindow == pFrame || !pWindow->isWindow() || pWindow->isModal())
        return false;
    for (const QWidget* p = pWindow->parentWidget(); p; p = p->parentWidget())
        if (p == pFrame)
            return true;
    return false;
}

bool OwnedWindowKeys::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (m_bDelivering || (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::KeyRelease))
        return false;
    // A key its focus widget ignored travels up to the window itself; only
    // there is it known to be unused. A modal window open anywhere keeps
    // the frame's commands away.
    auto* pWindow = qobject_cast<QWidget*>(pObject);
    if (!IsOwnedModeless(m_pFrame, pWindow) || QApplication::activeModalWidget())
        return false;
    m_bDelivering = true;
    pEvent->accept();
    static_cast<QObject*>(pWindow)->event(pEvent);
    const bool bUsed = pEvent->isAccepted();
    if (!bUsed && IsEscape(pEvent)) {
        // Escape meant for a tool window closes it, as it closes a dialog;
        // on the frame it would end the whole program.
        if (pEvent->type() == QEvent::KeyPress)
            pWindow->close();
    } else if (!bUsed) {
        const std::unique_ptr<QEvent> pCopy(pEvent->clone());
        QCoreApplication::sendEvent(m_pFrame, pCopy.get());
    }
    m_bDelivering = false;
    return true;
}

} // namespace platform
