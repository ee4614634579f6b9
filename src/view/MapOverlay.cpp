#include "view/MapOverlay.h"

void CMapOverlay::RefreshMissionSpline()
{
    // The overlay keeps no route line yet; it rebuilds one here once it does.
}
