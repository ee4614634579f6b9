#include "app/controls/DefaultButtonKey.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

bool PressDefaultButton(QWidget* pWindow, const QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    // The keypad's Enter comes with the keypad modifier; Alt+Enter and the
    // like are the main window's.
    const bool bPlain = (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !bPlain)
        return false;
    // A push button with the focus is the default while it has it: Return
    // on "Cancel" cancels.
    auto* focused = qobject_cast<QPushButton*>(pWindow->focusWidget());
    if (focused && focused->isEnabled()) {
        focused->click();
        return true;
    }
    for (QPushButton* button : pWindow->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled() && button->window() == pWindow) {
            button->click();
            return true;
        }
    }
    return false;
}
