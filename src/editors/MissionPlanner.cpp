#include "editors/MissionPlanner.h"

#include "app/Scenario.h"
#include "mission/Mission.h"
#include "platform/win/WinTypes.h"

void CMissionPlanner::LoadScenarioMissions()
{
    char name[MAX_PATH];
    for (int i = 0; CScenario::GetMissionName(i, name); ++i) {
        auto* pMission = new CMission(name);
        if (*pMission->GetErrorText())
            delete pMission;
    }
}

HWND CMissionPlanner::GetWindow() { return nullptr; }

void CMissionPlanner::Refresh()
{
    // Toolbar states, repaint and title come with the planner window.
}

void CMissionPlanner::RefreshFor(int)
{
    // Nothing to repaint until the planner window exists.
}
