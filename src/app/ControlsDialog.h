// The "Configure controls" dialog.
//
// First version: a dialog that only closes; however it closes, it tells its
// owner with WM_APP_CONTROLS_CLOSED, which releases the pause and the
// accelerators that opening it took. The action table's editing comes with
// the control settings' work.
#pragma once

#include "platform/win/WinTypes.h"

class QWidget;

class CControlsDialog {
public:
    // Does nothing while the dialog is open.
    static void Open(HWND hOwner);
    static void Close();
    static HWND GetDialog();

private:
    static QWidget* s_pDialog;
    static HWND s_hOwner;
};
