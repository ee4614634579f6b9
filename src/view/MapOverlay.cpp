#include "view/MapOverlay.h"

bool CMapOverlay::s_bShown = false;

void CMapOverlay::RefreshMissionSpline()
{
    // The overlay keeps no route line yet; it rebuilds one here once it does.
}
