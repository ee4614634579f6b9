#include "platform/input/KeyState.h"
#include "platform/input/QtKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::input {

namespace {

// Watches the key events of one window, whichever child has the focus.
class KeyStateFeed : public QObject {
public:
    KeyStateFeed(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::KeyRelease)
            return false;
        // An ignored key travels on to the parents and passes here again;
        // the table takes a repeated press or release as one.
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        if (!pWidget || (pWidget != m_pWindow && !m_pWindow->isAncestorOf(pWidget)))
            return false;
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Held keys repeat as releases and presses; the key stays down.
        if (pKey->isAutoRepeat())
            return false;
        if (UINT vk = VirtualKeyOfEvent(*pKey))
            SetKeyDown(vk, pEvent->type() == QEvent::KeyPress);
        return false;
    }

private:
    QWidget* m_pWindow;
};

} // namespace

void FeedKeyStateFrom(QWidget* pWindow)
{
    if (pWindow)
        new KeyStateFeed(pWindow);
}

} // namespace platform::input
