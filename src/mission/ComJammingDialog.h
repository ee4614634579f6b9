// The modeless "COM Jamming" dialog: a vertical slider that shows and sets
// the chance that any one position report is lost, 100 % at the top. The
// level lives with the aircraft; the dialog only shows and sets it. One
// dialog at most, placed on the bottom-right corner of its parent.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class QLabel;
class QWidget;

class CComJammingDialog {
public:
    static constexpr int kRange = 100;

    // Does nothing while it is open.
    static void Open(HWND hParent);
    static void Close();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetWindow() { return s_pDialog; }
    static platform::Trackbar* GetSlider() { return s_pSlider; }
    static QLabel* GetText() { return s_pText; }

    static int LevelToPosition(float fLevel);
    static float PositionToLevel(int nPosition);

private:
    static void ShowLevel(float fLevel);

    static QWidget* s_pDialog;
    static platform::Trackbar* s_pSlider;
    static QLabel* s_pText;
};
