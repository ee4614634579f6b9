/*
 * Holds the switch that decides whether missions are drawn; setting it returns the old value.
 */
#include "mission/Mission.h"

bool CMission::s_bShowMissions = true;

bool CMission::SetShowMissions(bool bShow)
{
    const bool bPrevious = s_bShowMissions;
    s_bShowMissions = bShow;
    return bPrevious;
}
