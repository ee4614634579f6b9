#include "mission/Mission.h"

bool CMission::s_bShowMissions = true;

int CMission::CloseAll(HWND)
{
    return 6;
}

void CMission::DeleteAll(int) {}

bool CMission::SetShowMissions(bool bShow)
{
    const bool bPrevious = s_bShowMissions;
    s_bShowMissions = bShow;
    return bPrevious;
}
