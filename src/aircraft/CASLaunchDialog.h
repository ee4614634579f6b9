// "Launch CAS mission": the aircraft type (every mesh record of Class 17)
// and a speed trackbar, logarithmic about 20 grid units per second. "Launch
// mission" sends a CCASAircraft along the current mission and remembers the
// choice in the "CAS Mission" settings. Modeless and single.
#pragma once

#include "platform/win/WinTypes.h"

class QDialog;

class CCASLaunchDialog {
public:
    static constexpr int kRange = 1000;
    static constexpr int kAircraftClass = 17;

    static void Open(HWND hParent);
    static void Close();
    static QDialog* GetDialog() { return s_pDialog; }

    // Trackbar position (0 at the top, fastest) to grid units per second,
    // and back for a stored speed.
    static float SpeedFor(int nPosition);
    static int PositionFor(float fSpeed);

    // "Launch mission": with a selection, launches when a current mission
    // exists; the dialog closes either way.
    static void Launch();

private:
    static QDialog* s_pDialog;
};
