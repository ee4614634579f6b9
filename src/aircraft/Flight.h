// Flights of aircraft on a mission, and the flight manager that launches them.
//
// First version: the list of flights as the command menu sees it (whether
// any exist, the first, pausing them all, deleting them all) and the entry
// points of the flight manager and the mission analysis, which are never
// open; the aircraft of a flight, its route following and the dialogs come
// with the aircraft work.
#pragma once

#include "scene/GameObject.h"

class CMission;
class CWaypoint;

class CFlight : public CGameObject {
public:
    // A flight of the mission's aircraft at the start of its route.
    explicit CFlight(CMission* pMission);
    ~CFlight() override;

    static bool AnyFlights() { return s_pFirstFlight != nullptr; }
    static CFlight* GetFirstFlight() { return s_pFirstFlight; }
    static void DeleteAll();
    // Stops every flight's timer, or starts them all when the first is
    // stopped.
    static void TogglePause();
    static bool IsPaused();

    // Opens the flight manager on its launch page, starting from the given
    // waypoint (or the current mission's first when null).
    static void OpenFlightManager(CWaypoint* pStartWaypoint);
    // The launch page while the flight manager is open, else null.
    static HWND GetFlightManagerPage();
    static void CloseFlightManager();
    static void OpenAnalyzeMissionDialog();
    static HWND GetAnalyzeMissionDialog();

    CMission* GetMission() const { return m_pMission; }
    OBJECTTYPE GetType() override { return OBJTYPE_FLIGHT; }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    CMission* m_pMission;
    bool m_bPaused = false;
    CFlight* m_pNextFlight = nullptr;

    static CFlight* s_pFirstFlight;
};
