// The modeless "Flywheel Settings" dialog (command 421): six trackbars for
// how the free camera answers the mouse and wheel, each changing its
// setting at once, and "Restore Defaults". One at a time, placed with its
// bottom-right corner on the main window's. Moving it draws the view again.
#pragma once

#include "platform/win/WinTypes.h"

class QSlider;
class QWidget;

class CFlywheelDialog {
public:
    static constexpr int kDialogId = 844;
    static constexpr int kRestoreDefaultsButton = 850;
    static constexpr int kTrackbarCount = 6;
    // In the order of the settings' fields.
    static constexpr int kTrackbarIds[kTrackbarCount] = {845, 846, 847, 848, 849, 854};

    // Does nothing while the dialog is open.
    static void Show(HWND hParent);
    static void Close();
    static QWidget* GetDialog() { return s_pDialog; }
    static QSlider* GetTrackbar(int nIndex);

    // A trackbar's position (0..100) for a setting's value, and back.
    static int PositionOf(int nIndex, float fValue);
    static float ValueOf(int nIndex, int nPosition);

private:
    // Every trackbar to the current settings.
    static void Init();
    static void OnTrackbar(int nIndex, int nPosition);
    static void OnRestoreDefaults();

    static QWidget* s_pDialog;
};
