// The modeless dialogs that keep every key: while the keyboard is anywhere
// inside one (a field, a button, a check box, a list, a slider alike), no
// key reaches the main window's commands, the planner's or the terrain
// editor's; Return, Enter and Escape act as the dialog's own. A key held
// down in the main window and let go in such a dialog is still let go there.
// The other owned windows pass the keys they leave unused on to their
// owner (OwnedWindowKeys.h).
#pragma once

class QWidget;

namespace platform {

// Makes pDialog keep every key typed while the keyboard is in it or in one
// of its controls. pDialog is a window, or a page inside one: the window's
// other controls keep the rule of owned windows.
void KeepEveryKey(QWidget* pDialog);

// Whether the keyboard in pFocus (a control, or a window without one) is
// inside a dialog that keeps every key.
bool KeepsEveryKey(const QWidget* pFocus);

} // namespace platform
