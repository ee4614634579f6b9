#include "editors/MissionPlanner.h"

#include "app/Scenario.h"
#include "mission/Mission.h"
#include "platform/win/WinTypes.h"

void CMissionPlanner::Refresh()
{
    // Toolbar states, repaint and title come with the planner window.
}

void CMissionPlanner::OpenScenarioMissions()
{
    char szName[MAX_PATH];
    for (int i = 0; CScenario::GetMissionName(i, szName); ++i) {
        auto* pMission = new CMission(szName);
        if (*pMission->GetErrorText())
            delete pMission;
    }
}
