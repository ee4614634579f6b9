// The mission planner window. So far only what the missions ask of it: the
// program-wide refresh after a mission is opened, saved, closed or taken
// into use, which has no window to update until the planner exists, and
// the missions that making the planner opens at the scene start.
#pragma once

class CMissionPlanner {
public:
    static void Refresh();
    // Every mission the scenario lists, in order; one that does not load is
    // dropped without a message. The last one loaded is the current one.
    static void OpenScenarioMissions();
};
