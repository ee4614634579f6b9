// The modeless "Mission properties" dialog: one waypoint under the tab
// "Waypoint", on the page of its mission's type (UAV, CAS or convoy route;
// an orbit has none), and its mission under the tab "Mission". Every
// control applies its change at once. One dialog at a time; opening it on
// another waypoint moves it there and keeps the page chosen before. It
// first sits on the bottom-left corner of its parent, later where it was
// last closed.
#pragma once

#include "platform/win/WinTypes.h"

class CMission;
class CWaypoint;
class CUavWaypointPage;
class CCasWaypointPage;
class CConvoyWaypointPage;
class CMissionPage;
class QStackedWidget;
class QTabBar;
class QWidget;

class CMissionPropertiesDialog {
public:
    static constexpr int kTabWaypoint = 0;
    static constexpr int kTabMission = 1;

    static void Open(CWaypoint* pWaypoint, HWND hParent);
    // Moves the open dialog to another waypoint.
    static void Retarget(CWaypoint* pWaypoint);
    static void Close();
    static bool IsOpen() { return s_pDialog != nullptr; }
    static QWidget* GetDialog() { return s_pDialog; }
    static CWaypoint* GetWaypoint() { return s_pWaypoint; }
    static QTabBar* GetTabBar() { return s_pTabs; }
    static CUavWaypointPage* GetUavPage() { return s_pUavPage; }
    static CCasWaypointPage* GetCasPage() { return s_pCasPage; }
    static CConvoyWaypointPage* GetConvoyPage() { return s_pConvoyPage; }
    static CMissionPage* GetMissionPage() { return s_pMissionPage; }
    // Refreshes the visible waypoint page when it shows pWaypoint.
    static void RefreshPages(CWaypoint* pWaypoint);
    // The same for a page that shows pWaypoint's geometry as it was.
    static void RefreshStalePages(CWaypoint* pWaypoint);
    // A neighbour button: the dialog follows to pWaypoint, which becomes
    // the selected object.
    static void MoveTo(CWaypoint* pWaypoint);

    static void Remember(int x, int y);

private:
    static void ShowPageOfTab(int nTab);
    static void RefreshShownPages(CWaypoint* pWaypoint, bool bOnlyStale);
    static void Place(QWidget* pParent);
    static void Forget();

    static QWidget* s_pDialog;
    static QTabBar* s_pTabs;
    static QStackedWidget* s_pPages;
    static CUavWaypointPage* s_pUavPage;
    static CCasWaypointPage* s_pCasPage;
    static CConvoyWaypointPage* s_pConvoyPage;
    static CMissionPage* s_pMissionPage;
    static CWaypoint* s_pWaypoint;
    static POINT s_ptLast;
};
