// The mission planner window. So far only what the missions ask of it: the
// program-wide refresh after a mission is opened, saved, closed or taken
// into use, which has no window to update until the planner exists.
#pragma once

class CMissionPlanner {
public:
    static void Refresh();
};
