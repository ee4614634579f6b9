// The modeless "Flight manager" dialog with its two pages, "Launch" and
// "Flights". One at a time; the first opening puts it in the bottom-right
// corner of the main window, later ones where it was last.
#pragma once

#include "platform/win/WinTypes.h"

class CFlightsPage;
class CLaunchPage;
class CWaypoint;
class QTabWidget;
class QWidget;

class CFlightManagerDialog {
public:
    // Does nothing while the dialog is open.
    static void Open(CWaypoint* pStart);
    static void Close();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetDialog() { return s_pDialog; }
    static QTabWidget* GetTabs() { return s_pTabs; }
    static CLaunchPage* GetLaunchPage() { return s_pLaunchPage; }
    static CFlightsPage* GetFlightsPage() { return s_pFlightsPage; }
    // The page of the selected tab, or null when closed.
    static QWidget* GetSelectedPage();

    // Where the dialog was when it closed.
    static void Remember(int x, int y);
    static void Forget();

private:
    static void Place(QWidget* pParent);
    static void OnTabChanged(int nTab);

    static QWidget* s_pDialog;
    static QTabWidget* s_pTabs;
    static CLaunchPage* s_pLaunchPage;
    static CFlightsPage* s_pFlightsPage;
    static POINT s_ptLast;
};
