#include "platform/win/DialogKeys.h"

#include "platform/win/FrameWindow.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace platform {
namespace {

bool IsKey(const QEvent* pEvent)
{
    return pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease;
}

// A button the user could press with the mouse in that window: not one of a
// window inside it, nor one on a hidden page of a tab widget.
bool Pressable(const QAbstractButton* pButton, const QWidget* pWindow)
{
    return pButton->window() == pWindow && pButton->isVisibleTo(pWindow) && pButton->isEnabled();
}

QPushButton* DefaultButtonOf(QWidget* pWindow)
{
    for (QPushButton* pButton : pWindow->findChildren<QPushButton*>())
        if (pButton->isDefault() && Pressable(pButton, pWindow))
            return pButton;
    return nullptr;
}

QPushButton* CancelButtonOf(QWidget* pWindow)
{
    for (QPushButton* pButton : pWindow->findChildren<QPushButton*>())
        if (IsCancelButton(pButton) && Pressable(pButton, pWindow))
            return pButton;
    return nullptr;
}

// A push button, with a caption or an icon, of a dialog or tool window: a
// frame's keys are its accelerators', and a check box or radio button
// leaves Return to its window.
QAbstractButton* PushButtonOf(QObject* pObject)
{
    auto* pButton = qobject_cast<QAbstractButton*>(pObject);
    if (!pButton || (!qobject_cast<QPushButton*>(pButton) && !qobject_cast<QToolButton*>(pButton)))
        return nullptr;
    return dynamic_cast<FrameWindow*>(pButton->window()) ? nullptr : pButton;
}

// As in a dialog, a push button with the focus is the one Return presses,
// whether or not the window has a default button.
QAbstractButton* EnterButtonOf(QWidget* pWindow)
{
    QAbstractButton* pFocused = PushButtonOf(pWindow->focusWidget());
    if (pFocused && Pressable(pFocused, pWindow))
        return pFocused;
    return DefaultButtonOf(pWindow);
}

bool IsPlainWindow(const QWidget* pWindow)
{
    return pWindow && pWindow->isWindow() && !qobject_cast<const QDialog*>(pWindow);
}

// The key of a press or release without modifiers (the keypad's aside),
// else 0.
int PlainKey(const QEvent* pEvent)
{
    if (!IsKey(pEvent))
        return 0;
    const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
    const Qt::KeyboardModifiers modifiers = pKey->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier ? pKey->key() : 0;
}

bool IsEnterKey(const QEvent* pEvent)
{
    const int key = PlainKey(pEvent);
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton* ButtonInQtDialog(QObject* pObject)
{
    auto* pButton = qobject_cast<QPushButton*>(pObject);
    return pButton && qobject_cast<QDialog*>(pButton->window()) ? pButton : nullptr;
}

// Qt makes the first push button of a dialog its default, and any push
// button that takes the focus, unless told otherwise: a dialog's default
// is only the one it declares. Told when the button is polished, which a
// dialog does to all of its buttons before it looks for a default to
// choose, and again when the focus comes, for a button polished before it
// was in its dialog.
void KeepDefaultDeclared(QObject* pObject, const QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Polish && pEvent->type() != QEvent::FocusIn)
        return;
    if (QPushButton* pButton = ButtonInQtDialog(pObject))
        pButton->setAutoDefault(false);
}

// Return on a focused push button of any dialog or tool window presses it,
// once per press, as Space does; its release is used too.
bool PressFocusedButton(QObject* pObject, const QEvent* pEvent)
{
    QAbstractButton* pButton = PushButtonOf(pObject);
    if (!pButton || !IsEnterKey(pEvent) || !pButton->isEnabled())
        return false;
    if (pEvent->type() == QEvent::KeyPress && !static_cast<const QKeyEvent*>(pEvent)->isAutoRepeat())
        pButton->click();
    return true;
}

// Watches the windows no frame owns; the frame's own watch asks first for
// the ones it owns. The window itself hears the key before its buttons do:
// a window that answers Return itself keeps doing so.
class DialogKeyWatch : public QObject {
public:
    explicit DialogKeyWatch(QObject* pParent) : QObject(pParent) {}

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        KeepDefaultDeclared(pObject, pEvent);
        if (PressFocusedButton(pObject, pEvent))
            return true;
        auto* pWindow = qobject_cast<QWidget*>(pObject);
        if (m_bDelivering || !pWindow || !pWindow->isEnabled() || !DialogButtonFor(pWindow, pEvent))
            return false;
        m_bDelivering = true;
        pEvent->accept();
        static_cast<QObject*>(pWindow)->event(pEvent);
        const bool bUsed = pEvent->isAccepted() || UseDialogKey(pWindow, pEvent);
        m_bDelivering = false;
        return bUsed;
    }

private:
    bool m_bDelivering = false;
};

} // namespace

bool IsCancelButton(const QWidget* pWidget)
{
    const auto* pButton = qobject_cast<const QPushButton*>(pWidget);
    return pButton && pButton->text().remove('&') == "Cancel";
}

QAbstractButton* DialogButtonFor(QWidget* pWindow, const QEvent* pEvent)
{
    if (!IsPlainWindow(pWindow))
        return nullptr;
    switch (PlainKey(pEvent)) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return EnterButtonOf(pWindow);
    case Qt::Key_Escape: return CancelButtonOf(pWindow);
    default: return nullptr;
    }
}

bool UseDialogKey(QWidget* pWindow, const QEvent* pEvent)
{
    QAbstractButton* pButton = DialogButtonFor(pWindow, pEvent);
    if (!pButton)
        return false;
    if (pEvent->type() == QEvent::KeyPress && !static_cast<const QKeyEvent*>(pEvent)->isAutoRepeat())
        pButton->click();
    return true;
}

void WatchDialogKeys() { qApp->installEventFilter(new DialogKeyWatch(qApp)); }

} // namespace platform
