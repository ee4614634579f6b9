/*
 * Plays a left click inside the process: the child under the point is found, the keyboard moves,
 * then press and release are sent to it. Events sent directly skip the focus change Qt makes for
 * real mouse input, so that is done first. Handlers may delete the target at either step, hence
 * the QPointer.
 */
#include "support/UserClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace testsupport {

namespace {

bool TakesClickFocus(const QWidget* pWidget)
{
    // setFocus passes the focus along the proxies, so the last one must accept clicks too.
    const QWidget* proxy = pWidget;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    return (pWidget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
           (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

void GiveKeyboardAsAClick(QWidget* pPressed)
{
    for (QWidget* w = pPressed; w; w = w->parentWidget()) {
        if (w->isEnabled() && TakesClickFocus(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        // The climb ends at the window: a dialog's parent never gets the focus.
        if (w->isWindow())
            return;
    }
}

void SendButton(QWidget* pTarget, QEvent::Type type, QPoint at)
{
    // Qt reports the buttons still down after the event, so a release has none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(pTarget->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &event);
}

} // namespace

void ClickAsUser(QWidget* pWidget, QPoint at)
{
    QWidget* child = pWidget->childAt(at);
    QPointer<QWidget> target = child ? child : pWidget;
    const QPoint local = target->mapFrom(pWidget, at);
    GiveKeyboardAsAClick(target);
    // A word said as the keyboard left another control may have closed the
    // window under the hand.
    if (!target)
        return;
    SendButton(target, QEvent::MouseButtonPress, local);
    if (target)
        SendButton(target, QEvent::MouseButtonRelease, local);
    QApplication::processEvents();
}

void ClickAsUser(QWidget* pWidget) { ClickAsUser(pWidget, pWidget->rect().center()); }

} // namespace testsupport
