// Dialog keys in windows built as plain widgets.
//
// Offers: in every dialog and tool window, Return and keypad Enter on a
// focused push button (one with a caption or an icon, not a check box or
// radio button) press that button, as Space does, whether or not the window
// has a default button. A top-level window that is not a Qt dialog yet has
// a default push button answers Return and keypad Enter elsewhere as a
// dialog does, pressing that default button; one with a "Cancel" push
// button answers Escape by pressing it. A frame window's keys stay its
// own (its accelerators'). Only keys the window's controls left
// unused count, so a multi-line edit keeps its Return, a list whose Return
// chooses keeps it, and a window without such buttons (the script window,
// the planner) keeps every key for whoever took it before.
// In Qt dialogs Return and keypad Enter away from a push button press the
// button the dialog declared its default, and none when it declared none:
// no button becomes the default by being the first one or by having had
// the focus.
// Does not offer: Escape in a window without "Cancel" (a frame's owned
// windows close on it, OwnedWindowKeys.h; Qt dialogs reject on it).
#pragma once

class QAbstractButton;
class QEvent;
class QWidget;

namespace platform {

// Whether the widget is a window's "Cancel" push button, the one that leaves
// the window without taking what was typed into it.
bool IsCancelButton(const QWidget* pWidget);

// The button the key presses in the window, or null: a key press or release
// of Return, Enter or Escape without other modifiers.
QAbstractButton* DialogButtonFor(QWidget* pWindow, const QEvent* pEvent);

// Presses the key's button on a key press; true when the window has one,
// the key then being used (its release too).
bool UseDialogKey(QWidget* pWindow, const QEvent* pEvent);

// Watches the application's windows that no frame owns; once, after the
// application exists.
void WatchDialogKeys();

} // namespace platform
