// The modeless "Sound control" dialog: the master volume on a slider (0 to
// 1000) and the "Mute sound effects" box. One at a time; where it was last
// is remembered for the rest of the run.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class QCheckBox;
class QWidget;

class CSoundDialog {
public:
    // Does nothing while the dialog is open.
    static void Open(HWND hParent);
    static void Close();
    // The dialog window, or null.
    static HWND GetDialog();
    static platform::Trackbar* GetSlider() { return s_pSlider; }
    static QCheckBox* GetMuteBox() { return s_pMute; }

    // Where the dialog was when it closed.
    static void Remember(int x, int y);

private:
    static void Place(QWidget* pParent);
    static void OnScroll(int nCode, int nPosition);

    static QWidget* s_pDialog;
    static platform::Trackbar* s_pSlider;
    static QCheckBox* s_pMute;
    static POINT s_ptLast;
};
