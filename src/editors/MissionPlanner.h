// The mission planner window. So far only what the missions and flights ask
// of it: the scenario's missions, which the planner loads when the scene
// starts, the program-wide refresh after a mission is opened, saved, closed
// or taken into use, and the repaint a flight asks for when it goes, which
// have no window to update until the planner exists.
#pragma once

#include "platform/win/WinTypes.h"

class CAnimatedMeshProperties;

class CMissionPlanner {
public:
    // What RefreshFor's callers pass: a flight changed the mission's location.
    static constexpr int kRefreshMissionLocation = 109;

    // Loads every mission the scenario lists; one that fails to load is
    // dropped without a message. The last one loaded becomes current.
    static void LoadScenarioMissions();
    // The planner's window, where the creation dialogs' choices go; null
    // until the window exists.
    static HWND GetWindow();
    static void Refresh();
    // Repaints the planner for a change of the given kind (0 any).
    static void RefreshFor(int nWhat);
    // The answer to WM_APP_ANIMATED_MESH_CHOSEN: a generic animated mesh of
    // the record, at the pivot marker when bAtPivot (the camera turns to
    // it). False when there is nowhere to put it. So far only the pivot:
    // the map's click point comes with the planner window.
    static bool OnAnimatedMeshChosen(bool bAtPivot, CAnimatedMeshProperties* pRecord);
};
