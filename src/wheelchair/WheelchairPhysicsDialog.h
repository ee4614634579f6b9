// The modeless "Wheelchair physics" dialog: seven trackbars (0 to 1000)
// that set the wheelchair's physics settings live, each a straight line
// between two end values, and "Restore defaults". It hands the keyboard
// focus back to the main window every half second, so the driving keys keep
// working while it is open. It opens at the bottom right of the main window
// the first time, later where it was closed. One at a time.
#pragma once

class QWidget;

class CWheelchairPhysicsDialog {
public:
    static constexpr int kTrackbarRange = 1000;
    static constexpr int kRestoreDefaults = 1523;
    static constexpr int kFocusMilliseconds = 500;

    // An open dialog is left as it is.
    static void Show();
    static void Close();
    static QWidget* GetDialog() { return s_pDialog; }
    // The settings changed outside the dialog (read from their file): an
    // open dialog's trackbars show them again.
    static void Refresh();

    // The trackbar position of setting n's value, and back.
    static int PositionOf(int nSetting, float fValue);
    static float ValueAt(int nSetting, int nPosition);
    // The control id of setting n (in the settings' file order).
    static int ControlOf(int nSetting);

private:
    static void Build();
    static void SetPositions();

    static QWidget* s_pDialog;
};
