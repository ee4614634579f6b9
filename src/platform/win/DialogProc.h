// Window procedures for the program's dialogs.
//
// Offers: giving a dialog (a Qt widget of the component that owns it) a
// window procedure, so that messages sent to its handle, such as a
// control's command, reach it as they reach a window made by CreateWindow,
// sent or posted; taking it away again before the dialog goes.
// Does not offer: dialog templates, default dialog handling (the Qt widget
// does that itself).
#pragma once

#include "platform/win/Windows.h"

namespace platform {

// A null procedure takes the dialog's away.
void SetDialogProc(HWND hDialog, WNDPROC proc);
// Null when the window is no dialog with a procedure.
WNDPROC FindDialogProc(HWND hWnd);

} // namespace platform
