// PATHSEGMENT: one segment of a route over the streets, running along one
// street from one of its intersections to another. A route is an array of
// them in which segment k + 1 starts where segment k ends and its distance
// from start is segment k's plus segment k's length. A plain value: arrays
// of it are copied whole, and two segments are equal when every field is.
#pragma once

#include "platform/math/D3DXMath.h"

#include <vector>

class CStreet;

struct PATHSEGMENT {
    CStreet* pStreet = nullptr;
    int nFrom = 0; // indices in the street's intersection list
    int nTo = 0;
    float fDistanceFromStart = 0; // set by whoever assembles the route
    float fLength = 0;
    D3DXVECTOR2 vStart{0, 0};
    D3DXVECTOR2 vDirection{0, 0}; // unit vector toward the end point

    PATHSEGMENT() = default;
    // From intersection nFrom of the street to intersection nTo.
    PATHSEGMENT(CStreet* pStreet, int nFrom, int nTo);

    void GetEndPoints(D3DXVECTOR2* pStart, D3DXVECTOR2* pEnd) const;
    bool operator==(const PATHSEGMENT&) const = default;

    // The segment between two map points on streets, each taken to its
    // street's nearest intersection; the start point is pP1 itself. 0 on
    // success, else the failure number, logged: 1 or 3 no street under the
    // first or second point, 2 or 4 its intersection has no crossing street
    // that lists it back, 5 the two intersections share no street. Stored
    // routes come from files, so a failure must not end the run.
    static int FromPoints(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, PATHSEGMENT* pOut);
    // A route from stored start and end points, two per segment; false,
    // with the route left empty, when any segment fails: a route with a gap
    // would send a convoy across the map.
    static bool BuildRoute(const D3DXVECTOR2* pPoints, int nSegments, std::vector<PATHSEGMENT>* pOut);
    // Sets the distances from start along the route.
    static void SetCumulativeDistances(std::vector<PATHSEGMENT>* pRoute);

private:
    void SetSpan(const D3DXVECTOR2& start, const D3DXVECTOR2& end);
};
