// The modeless "Edit options" dialog (439): one check box per bit of the
// edit options, and the buttons "All", "None" and "Close". At most one.
#pragma once

#include "platform/win/WinTypes.h"

class QAbstractButton;
class QWidget;

class CEditOptionsDialog {
public:
    static constexpr int kAll = 1523;
    static constexpr int kNone = 1402;
    static constexpr int kClose = 1540;
    static constexpr int kFollowDragged = 1572;

    static void Open(HWND hParent);
    static HWND GetDialog();
    // Sets every box from the flag word; nothing while the dialog is closed.
    static void Refresh();
    // A check box or button by its control id, null when there is none.
    static QAbstractButton* GetControl(int nId);

private:
    static void OnBox(int nId, DWORD dwBit, bool bTicked);
    static void SetTypeBits(bool bOn);

    static QWidget* s_pDialog;
};
