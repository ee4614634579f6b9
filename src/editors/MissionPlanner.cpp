#include "editors/MissionPlanner.h"

void CMissionPlanner::Refresh()
{
    // Toolbar states, repaint and title come with the planner window.
}
