// One point of a resampled mission route.
#pragma once

#include "platform/math/D3DXMath.h"

class CWaypoint;

struct ROUTESAMPLE {
    float distance; // route distance from the first waypoint, grid units
    // Row 0 the unit direction of travel, row 1 the side axis, row 2 up,
    // row 3 the position.
    D3DXMATRIX matrix;
    CWaypoint* pLegStart;
    // The first waypoint on the closing leg of a loop.
    CWaypoint* pLegEnd;
};

// The waypoints around a position on a course: the next one not yet passed
// and its neighbours, wrapping round at both ends of the chain.
struct WAYPOINTAHEAD {
    CWaypoint* pPrevious;
    CWaypoint* pWaypoint;
    CWaypoint* pNext;
};
