// What the tests of the terrain's edge share: the ways out of the ground
// that a mover is sent, through each side and two corners, as headings, and
// how far a point stands inside the drawn ground.
#pragma once

#include "terrain/GroundEdge.h"

#include <algorithm>

namespace testsupport {

struct EdgeWay {
    const char* name;
    float heading; // radians from +x toward +y, out through the edge
};

inline constexpr EdgeWay kEdgeWays[] = {{"east", 0.0f},           {"south", 1.5707964f},
                                        {"west", 3.1415927f},     {"north", -1.5707964f},
                                        {"south-east", 0.7853982f}, {"north-west", -2.3561945f}};

// The distance from (x, y) to the drawn ground's nearest edge: negative
// outside it, and when no terrain is open.
inline float ClearanceFromTheEdge(float x, float y)
{
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!CGroundEdge::GetExtent(&left, &top, &right, &bottom))
        return -1;
    return std::min({x - left, right - x, y - top, bottom - y});
}

} // namespace testsupport
