#include "platform/win/OwnedWindowKeys.h"

#include "platform/input/KeyState.h"
#include "platform/input/QtKeys.h"
#include "platform/win/DialogKeys.h"
#include "platform/win/KeyKeepingDialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace platform {

namespace {

bool IsEscape(const QEvent* pEvent) { return static_cast<const QKeyEvent*>(pEvent)->key() == Qt::Key_Escape; }

bool IsCommandChord(const QEvent* pEvent)
{
    return static_cast<const QKeyEvent*>(pEvent)->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

// A control that takes typed text or numbers, or the edit line inside one.
bool IsField(const QWidget* pWidget)
{
    for (const QWidget* w = pWidget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
    return false;
}

// Whether the window took the key. A disabled window takes none (Qt drops
// keys typed into it, leaving them marked as taken), yet it can hold the
// keyboard: a click on it gives it the keyboard while the dialog of its own
// that disabled it stays open beside it.
bool UsedBy(QWidget* pWindow, QEvent* pEvent)
{
    if (!pWindow->isEnabled())
        return false;
    pEvent->accept();
    static_cast<QObject*>(pWindow)->event(pEvent);
    return pEvent->isAccepted();
}

// The window's owner: its parent, or for a top-level window without one
// (the planner) the window it is kept above.
const QWidget* OwnerOf(const QWidget* pWidget)
{
    if (const QWidget* parent = pWidget->parentWidget())
        return parent;
    const QWindow* window = pWidget->windowHandle();
    const QWindow* owner = window ? window->transientParent() : nullptr;
    if (!owner)
        return nullptr;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == owner)
            return top;
    return nullptr;
}

// Alt held (without Ctrl) on a key that makes a character: a field would
// type the character, yet a chord with Alt is never typing.
bool IsAltTyping(const QWidget* pWidget, const QEvent* pEvent)
{
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    const Qt::KeyboardModifiers modifiers = pKey->modifiers();
    const QString text = pKey->text();
    return pEvent->type() == QEvent::KeyPress && (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
           text.size() == 1 && text[0].isPrint() && IsField(pWidget);
}

// The release of a key that went down while the frame had the keyboard: the
// frame holds it down until it hears it let go, wherever that happens.
bool LetsGoOfHeldKey(const QEvent* pEvent)
{
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    if (pEvent->type() != QEvent::KeyRelease || pKey->isAutoRepeat())
        return false;
    const UINT vk = input::VirtualKeyOfEvent(*pKey);
    return vk && (GetKeyState(int(vk)) & 0x8000);
}

} // namespace

OwnedWindowKeys::OwnedWindowKeys(QWidget* pFrame) : QObject(pFrame), m_pFrame(pFrame)
{
    qApp->installEventFilter(this);
}

bool OwnedWindowKeys::IsOwnedModeless(const QWidget* pFrame, const QWidget* pWindow)
{
    if (!pWindow || pWindow == pFrame || !pWindow->isWindow() || pWindow->isModal())
        return false;
    // A dialog over a window the frame owns is the frame's too; that window
    // itself, with no parent of its own, is not a dialog.
    for (const QWidget* p = pWindow->parentWidget(); p; p = OwnerOf(p))
        if (p == pFrame)
            return true;
    return false;
}

bool OwnedWindowKeys::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (m_bDelivering || (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::KeyRelease))
        return false;
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    // A modal window open anywhere keeps the frame's commands away.
    if (!pWidget || !IsOwnedModeless(m_pFrame, pWidget->window()) || QApplication::activeModalWidget())
        return false;
    m_bDelivering = true;
    const bool bTaken = Route(pWidget, pEvent);
    m_bDelivering = false;
    // Qt hands a key that was not accepted on to the receiver's parents,
    // even one an event filter took.
    if (bTaken)
        pEvent->accept();
    return bTaken;
}

bool OwnedWindowKeys::Route(QWidget* pWidget, QEvent* pEvent)
{
    // The frame holds a key down until it hears it let go, wherever that
    // happens; the control with the keyboard may keep the release to itself.
    if (LetsGoOfHeldKey(pEvent))
        SendToFrame(pEvent);
    // A key its focus widget ignored travels up to the window itself; only
    // there is it known to be unused. An Alt chord is taken before the field
    // would type it.
    if (!pWidget->isWindow() && !IsAltTyping(pWidget, pEvent))
        return false;
    QWidget* pWindow = pWidget->window();
    // A window built as a dialog answers Return and Escape with its buttons
    // before the frame hears them.
    if (UsedBy(pWindow, pEvent) || (pWindow->isEnabled() && UseDialogKey(pWindow, pEvent)))
        return true;
    // A release goes on only as the release of a key the frame holds.
    if (pEvent->type() == QEvent::KeyRelease)
        return true;
    if (IsEscape(pEvent)) {
        // Escape meant for a tool window closes it, as it closes a dialog;
        // on the frame it would end the whole program. A disabled window
        // waits for the dialog of its own that disabled it, which needs it
        // until that dialog closes.
        if (pWindow->isEnabled())
            pWindow->close();
        return true;
    }
    const QWidget* pFocus = pWindow->focusWidget() ? pWindow->focusWidget() : pWindow;
    // A letter the field refused is still the user's typing, never a
    // command of the frame: only a key with Ctrl or Alt leaves a field.
    if (!KeepsEveryKey(pFocus) && (IsCommandChord(pEvent) || !IsField(pFocus)))
        SendToFrame(pEvent);
    return true;
}

void OwnedWindowKeys::SendToFrame(const QEvent* pEvent)
{
    const std::unique_ptr<QEvent> pCopy(pEvent->clone());
    QCoreApplication::sendEvent(m_pFrame, pCopy.get());
}

} // namespace platform
