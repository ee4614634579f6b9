// The modeless "Mud Shader Dialog" (O): a trackbar that sets how muddy the
// selected ground vehicle is (or the player's, with nothing selected), and
// a button that reloads the mud texture from "Models\MuddyRam.png" so that
// an artist sees a new one without restarting. One at a time, placed at
// the bottom-right corner of its parent.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class QPushButton;
class QWidget;

class CMudShaderDialog {
public:
    static constexpr int kDialogId = 489;
    static constexpr int kMudTrackbar = 1031;
    static constexpr int kReloadButton = 1582;
    static constexpr int kMinPosition = 50;
    static constexpr int kMaxPosition = 100;

    // Does nothing more than raise it while the dialog is open.
    static void Show(HWND hParent);
    static void Close();
    static QWidget* GetDialog() { return s_pDialog; }
    static platform::Trackbar* GetTrackbar() { return s_pTrackbar; }
    static QPushButton* GetReloadButton() { return s_pReload; }

private:
    static void OnTrackbar(int nPosition);
    static void OnReload();

    static QWidget* s_pDialog;
    static platform::Trackbar* s_pTrackbar;
    static QPushButton* s_pReload;
};

// The application's way in (command 242).
inline void ShowMudShaderDialog(HWND hParent) { CMudShaderDialog::Show(hParent); }
