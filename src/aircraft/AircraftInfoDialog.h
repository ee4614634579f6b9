// The frame of the modeless "Aircraft information" dialog: the tabs
// "Aircraft" and "Turbulence" over their pages. One at a time; the first
// opening puts it in the bottom-right corner of the main window, later
// ones where it was when it last closed.
#pragma once

#include "platform/win/WinTypes.h"

class CAircraftPage;
class CDroneAircraft;
class CTurbulencePage;
class QTabWidget;
class QWidget;

class CAircraftInfoDialog {
public:
    // Makes the dialog showing the aircraft; the caller checks that none
    // is open.
    static CAircraftPage* Create(CDroneAircraft* pAircraft);
    // Hides the frame at once and lets it go; its place is remembered.
    static void Destroy();
    static QWidget* GetFrame() { return s_pFrame; }
    static QTabWidget* GetTabs() { return s_pTabs; }
    static CAircraftPage* GetPage() { return s_pPage; }
    static CTurbulencePage* GetTurbulencePage() { return s_pTurbulencePage; }
    // Back to the first opening's place, for tests.
    static void Forget();

private:
    static void Place(QWidget* pParent);

    static QWidget* s_pFrame;
    static QTabWidget* s_pTabs;
    static CAircraftPage* s_pPage;
    static CTurbulencePage* s_pTurbulencePage;
    static POINT s_ptLast;
};
