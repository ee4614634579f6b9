// The mission planner window. So far only what the missions and flights ask
// of it: the scenario's missions, which the planner loads when the scene
// starts, the program-wide refresh after a mission is opened, saved, closed
// or taken into use, and the repaint a flight asks for when it goes, which
// have no window to update until the planner exists.
#pragma once

class CMissionPlanner {
public:
    // What RefreshFor's callers pass: a flight changed the mission's location.
    static constexpr int kRefreshMissionLocation = 109;

    // Loads every mission the scenario lists; one that fails to load is
    // dropped without a message. The last one loaded becomes current.
    static void LoadScenarioMissions();
    // The map overlay of the scene's terrain, from the map image beside it
    // (the terrain's name with ".bmp"); nothing when there is no image.
    static void CreateMapOverlay();
    static void Refresh();
    // Repaints the planner for a change of the given kind (0 any).
    static void RefreshFor(int nWhat);
};
