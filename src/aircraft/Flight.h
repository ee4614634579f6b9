// Flights of aircraft on a mission, and the flight manager that launches them.
//
// First version: the entry points the command menu calls; the flight
// manager is never open and opening it does nothing until flights come with
// the aircraft work.
#pragma once

#include "platform/win/WinTypes.h"

class CWaypoint;

class CFlight {
public:
    // Opens the flight manager on its launch page, starting from the given
    // waypoint (or the current mission's first when null).
    static void OpenFlightManager(CWaypoint* pStartWaypoint);
    // The launch page while the flight manager is open, else null.
    static HWND GetFlightManagerPage();
    static void CloseFlightManager();
};
