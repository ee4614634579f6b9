// The modeless "Mission Preview" dialog: the speed (0.1 to 30 grid units per
// second) and the downward view angle (0 to 1.5 radians) of the previewed
// mission on two trackbars of 0 to 1000. One at a time; it first sits in
// the bottom-right corner of the main window's client area, later where it
// was last closed. Closing it leaves the preview running.
#pragma once

#include "platform/win/WinTypes.h"

namespace platform {
class Trackbar;
}

class CMission;
class QWidget;

class CMissionPreviewDialog {
public:
    static constexpr int kTrackbarRange = 1000;

    static void Open(CMission* pMission, HWND hParent);
    static void Close();
    static QWidget* GetDialog() { return s_pDialog; }
    static platform::Trackbar* GetSpeedTrackbar() { return s_pSpeed; }
    static platform::Trackbar* GetAngleTrackbar() { return s_pAngle; }

    // Trackbar positions and the values they stand for.
    static int SpeedToPosition(float fSpeed);
    static float PositionToSpeed(int nPosition);
    static int AngleToPosition(float fAngle);
    static float PositionToAngle(int nPosition);

    static void Remember(int x, int y);

private:
    static void Place(QWidget* pParent);
    static void OnScroll(bool bSpeed, int nCode, int nPosition);

    static QWidget* s_pDialog;
    static platform::Trackbar* s_pSpeed;
    static platform::Trackbar* s_pAngle;
    static CMission* s_pMission;
    static POINT s_ptLast;
};
