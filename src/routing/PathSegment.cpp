/*
 * Turns pairs of world points into street segments and chains them into a route. Each point is
 * matched to its nearest intersection, and the two intersections must share a street, which
 * becomes the segment's street. BuildRoute does this for a whole list and then sets the running
 * distances by which a follower looks up its position.
 */
#include "routing/PathSegment.h"

#include "app/log/Log.h"
#include "routing/Street.h"

#include <cstdio>

namespace {

// Returns the code it logs, so a caller can log and leave in one statement.
int Fail(int nFailure)
{
    char line[64];
    std::snprintf(line, sizeof line, "PATHSEGMENT constructor failure (%d).", nFailure);
    LogPrint(line);
    return nFailure;
}

} // namespace

// The street must not be null, and both indices must name intersections on it.
PATHSEGMENT::PATHSEGMENT(CStreet* pStreetIn, int nFromIn, int nToIn)
    : pStreet(pStreetIn), nFrom(nFromIn), nTo(nToIn)
{
    SetSpan(pStreet->GetIntersectionPoint(nFrom), pStreet->GetIntersectionPoint(nTo));
}

// pStreet must be set beforehand, because a span of no length asks it for a direction.
void PATHSEGMENT::SetSpan(const D3DXVECTOR2& start, const D3DXVECTOR2& end)
{
    vStart = start;
    const D3DXVECTOR2 span = end - start;
    fLength = D3DXVec2Length(&span);
    // A segment of no length keeps its street's direction rather than none.
    if (fLength > 0)
        vDirection = span / fLength;
    else
        pStreet->GetDirection(&vDirection);
}

void PATHSEGMENT::GetEndPoints(D3DXVECTOR2* pStart, D3DXVECTOR2* pEnd) const
{
    *pStart = vStart;
    *pEnd = vStart + vDirection * fLength;
}

// An intersection is known by an index on each of its two streets, so four pairings are tried for
// a common street. Returns 0, or 1 to 5 for the step that failed, with *pOut written only on
// success.
int PATHSEGMENT::FromPoints(const D3DXVECTOR2* pP1, const D3DXVECTOR2* pP2, PATHSEGMENT* pOut)
{
    int i1 = -1, i2 = -1;
    CStreet* S1 = CStreet::FindNearestIntersection(pP1, &i1);
    if (!S1)
        return Fail(1);
    CStreet* O1 = nullptr;
    // A street without intersections gives index -1, which names no
    // crossing street either.
    const int j1 = S1->FindReverseIntersection(i1, &O1, nullptr);
    if (j1 < 0)
        return Fail(2);
    CStreet* S2 = CStreet::FindNearestIntersection(pP2, &i2);
    if (!S2)
        return Fail(3);
    CStreet* O2 = nullptr;
    const int j2 = S2->FindReverseIntersection(i2, &O2, nullptr);
    if (j2 < 0)
        return Fail(4);
    PATHSEGMENT segment;
    if (S1 == S2)
        segment.pStreet = S1, segment.nFrom = i1, segment.nTo = i2;
    else if (S1 == O2)
        segment.pStreet = S1, segment.nFrom = i1, segment.nTo = j2;
    else if (O1 == S2)
        segment.pStreet = O1, segment.nFrom = j1, segment.nTo = i2;
    else if (O1 == O2)
        segment.pStreet = O1, segment.nFrom = j1, segment.nTo = j2;
    else
        return Fail(5);
    // The span uses the points as given, not the intersections they were matched to.
    segment.SetSpan(*pP1, *pP2);
    *pOut = segment;
    return 0;
}

// Expects 2 * nSegments points, a start and an end for each segment. One failure empties the whole
// route; zero segments succeed with an empty one.
bool PATHSEGMENT::BuildRoute(const D3DXVECTOR2* pPoints, int nSegments, std::vector<PATHSEGMENT>* pOut)
{
    pOut->clear();
    for (int k = 0; k < nSegments; ++k) {
        PATHSEGMENT segment;
        if (FromPoints(&pPoints[2 * k], &pPoints[2 * k + 1], &segment) != 0) {
            pOut->clear();
            return false;
        }
        pOut->push_back(segment);
    }
    SetCumulativeDistances(pOut);
    return true;
}

// Lengths 30, 20 and 50 give starts of 0, 30 and 50. Must run again after any change to the list.
void PATHSEGMENT::SetCumulativeDistances(std::vector<PATHSEGMENT>* pRoute)
{
    float fDistance = 0;
    for (PATHSEGMENT& segment : *pRoute) {
        segment.fDistanceFromStart = fDistance;
        fDistance += segment.fLength;
    }
}
