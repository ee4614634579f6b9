// Queries on the route by distance, and the waypoints of a course.
#include "mission/Mission.h"

#include "mission/RouteFrame.h"
#include "mission/Waypoint.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// A level matrix at position facing the heading of direction.
void LevelMatrix(D3DXMATRIX* pOut, const D3DXVECTOR3& position, const D3DXVECTOR3& direction)
{
    D3DXMatrixTranslation(pOut, position.x, position.y, position.z);
    // The z part of direction is ignored, so a climb does not tilt the matrix. A vertical or zero
    // direction gives atan2(0, 0) = 0, a heading along x.
    MatrixRotateLocalAxes(pOut, std::atan2(direction.y, direction.x), 0.0f, 0.0f);
}

} // namespace

// Brings s into the route: loops wrap, orbits repeat their circuit from the
// third waypoint to the last. False where the route has no point for s.
bool CMission::ReduceDistance(float* pS, float fLength) const
{
    float s = *pS;
    // The negated comparison refuses NaN along with negative distances; infinity is refused
    // because fmod would turn it into NaN.
    if (!(s >= 0.0f) || !std::isfinite(s))
        return false;
    if (m_nType == kTypeComOrbit) {
        const CWaypoint* pThird = GetWaypoint(2);
        float a = pThird ? pThird->m_fDistance : 0.0f;
        float b = m_pLastWaypoint->m_fDistance;
        // Fewer than three waypoints, or a circuit of no length, fall through to the plain end
        // check, which also keeps fmod from dividing by 0.
        if (pThird && b > a) {
            if (s >= b)
                *pS = a + std::fmod(s - a, b - a);
            return true;
        }
    } else if (IsLoop() && s >= fLength) {
        *pS = std::max(std::fmod(s, fLength), 0.0f);
        return true;
    }
    // The end itself is outside: s equal to fLength gives false on a route that does not repeat.
    // StepPreview ends the preview on that result.
    return s < fLength;
}

int CMission::SampleIndex(float s) const
{
    float index = s / m_fStep;
    // Written as a negation so that NaN also gives 0.
    if (!(index >= 0.0f))
        return 0;
    // Limited while still a float, as converting a value too large for int is undefined. With a
    // step of 2, s = 7.5 gives 3.75 and so sample 3.
    return static_cast<int>(std::min(index, static_cast<float>(GetSampleCount() - 1)));
}

bool CMission::GetPointAtDistance(float s, D3DXVECTOR3* pPosition, D3DXMATRIX* pMatrix, float* pHeight,
                                  CWaypoint** ppWaypoint) const
{
    if (m_Samples.empty())
        return false;
    const float length = GetLength();
    if (!ReduceDistance(&s, length))
        return false;
    const int i = SampleIndex(s);
    const int j = (i + 1) % GetSampleCount();
    const ROUTESAMPLE& si = m_Samples[i];
    const ROUTESAMPLE& sj = m_Samples[j];
    // On a loop of length 1000 whose last sample is at 996, the next sample is number 0 at
    // distance 0; the interval must end at 1000 instead.
    float s1 = sj.distance < si.distance ? length : sj.distance; // the closing interval of a loop
    float t = std::clamp(SpanFraction(s, si.distance, s1), 0.0f, 1.0f);
    float w = 1.0f - t;

    D3DXVECTOR3 point;
    HermiteBetweenMatrices3D(&point, &si.matrix, &sj.matrix, t);
    // Except on a CAS route heights blend straight, as the samples do.
    if (m_nType != kTypeCas)
        point.z = w * si.matrix._43 + t * sj.matrix._43;
    if (pPosition)
        *pPosition = point;
    if (pMatrix) {
        D3DXMatrixIdentity(pMatrix);
        if (m_nType == kTypeCas) {
            // Blended rows are in general neither of unit length nor perpendicular. Forward keeps
            // its direction, side is built from up and forward, and up is then rebuilt from those
            // two.
            D3DXVECTOR3 forward = w * MatrixRow(si.matrix, 0) + t * MatrixRow(sj.matrix, 0);
            D3DXVECTOR3 up = w * MatrixRow(si.matrix, 2) + t * MatrixRow(sj.matrix, 2);
            D3DXVECTOR3 side;
            D3DXVec3Normalize(&forward, &forward);
            D3DXVec3Cross(&side, &up, &forward);
            D3DXVec3Normalize(&side, &side);
            D3DXVec3Cross(&up, &forward, &side);
            SetMatrixRow(pMatrix, 0, forward);
            SetMatrixRow(pMatrix, 1, side);
            SetMatrixRow(pMatrix, 2, up);
        } else {
            // Only the heading is blended; the matrix stays level however steeply the samples
            // climb.
            float hi = std::atan2(si.matrix._12, si.matrix._11);
            float hj = std::atan2(sj.matrix._12, sj.matrix._11);
            MatrixRotateLocalAxes(pMatrix, InterpolateAngle(hi, hj, w), 0.0f, 0.0f);
        }
        SetMatrixRow(pMatrix, 3, point);
    }
    // Needs the reduced s: GetWaypointAtDistance has no case of its own for orbits.
    CWaypoint* pWaypoint = GetWaypointAtDistance(s);
    if (pHeight)
        *pHeight = HugHeight(pWaypoint, s, length);
    if (ppWaypoint)
        *ppWaypoint = pWaypoint;
    return true;
}

// Over a leg that hugs the terrain the route keeps its height above the
// ground, blended between the leg's two waypoints; elsewhere 0.
float CMission::HugHeight(const CWaypoint* pWaypoint, float s, float fLength) const
{
    if (!pWaypoint || !(pWaypoint->m_dwFlags & CWaypoint::kFlagHugTerrain))
        return 0.0f;
    const CWaypoint* pNext = pWaypoint->m_pNext ? pWaypoint->m_pNext : m_pFirstWaypoint;
    // The last waypoint's leg runs back to the first, so it ends at the route's length, not at the
    // first waypoint's own distance.
    float b = pWaypoint->m_pNext ? pNext->m_fDistance : fLength;
    float u = std::clamp(SpanFraction(s, pWaypoint->m_fDistance, b), 0.0f, 1.0f);
    // A quarter of the way from 20 m to 60 m gives 0.75 * 20 + 0.25 * 60 = 30 m, then converted to
    // grid units.
    return CTerrain::MetersToGrid((1.0f - u) * pWaypoint->m_fMetersAboveTerrain + u * pNext->m_fMetersAboveTerrain);
}

bool CMission::GetPositionAtDistance(float s, D3DXVECTOR3* pPosition, float* pHeight, CWaypoint** ppWaypoint) const
{
    return GetPointAtDistance(s, pPosition, nullptr, pHeight, ppWaypoint);
}

bool CMission::GetMatrixAtDistance(float s, D3DXMATRIX* pMatrix, float* pHeight, CWaypoint** ppWaypoint) const
{
    return GetPointAtDistance(s, nullptr, pMatrix, pHeight, ppWaypoint);
}

bool CMission::GetNeighbourMatricesAtDistance(float s, D3DXMATRIX* pBehind, D3DXMATRIX* pMatrix, D3DXMATRIX* pAhead,
                                              float* pHeight, CWaypoint** ppWaypoint) const
{
    D3DXVECTOR3 behind, ahead;
    // Fails if one of the three points is missing: at s = 0.5 the point behind would be at -0.5,
    // which ReduceDistance refuses. The outputs may be partly written by then, so they count only
    // on true.
    if (!GetMatrixAtDistance(s, pMatrix, pHeight, ppWaypoint) || !GetPositionAtDistance(s - 1.0f, &behind) ||
        !GetPositionAtDistance(s + 1.0f, &ahead))
        return false;
    D3DXVECTOR3 here = MatrixPosition(*pMatrix);
    // Both directions follow the travel: from behind to here, and from here to ahead.
    LevelMatrix(pBehind, behind, here - behind);
    LevelMatrix(pAhead, ahead, ahead - here);
    return true;
}

CWaypoint* CMission::GetWaypointAtDistance(float s) const
{
    if (m_Samples.empty())
        return m_pFirstWaypoint;
    if (IsLoop()) {
        float length = GetLength();
        if (s >= length && std::isfinite(s))
            s = std::max(std::fmod(s, length), 0.0f);
    }
    CWaypoint* p = m_Samples[SampleIndex(s)].pLegStart;
    // A waypoint may lie between two samples. With samples at 10 and 20 and the next waypoint at
    // 15, s = 17 starts from the leg at 10 and steps on once. At exactly 15 the new waypoint
    // already counts.
    while (p->m_pNext && p->m_pNext->m_fDistance <= s)
        p = p->m_pNext;
    return p;
}

CWaypoint* CMission::FindWaypointAhead(const D3DXVECTOR3* pPosition, CWaypoint* pStart, WAYPOINTAHEAD* pOut) const
{
    *pOut = {nullptr, nullptr, nullptr};
    if (!m_pFirstWaypoint)
        return nullptr;
    CWaypoint* pBegin = pStart ? pStart : m_pFirstWaypoint;
    CWaypoint* pFound = pBegin;
    CWaypoint* p = pBegin;
    do {
        D3DXVECTOR3 offset = *pPosition - MatrixPosition(*p->GetWorldMatrix());
        D3DXVECTOR3 forward = MatrixRow(*p->GetWorldMatrix(), 0);
        // A negative product means the position is still behind the plane through the waypoint
        // across its forward axis; on the plane it counts as passed. Distance plays no part, so
        // the first match in route order wins.
        if (D3DXVec3Dot(&offset, &forward) < 0.0f) {
            pFound = p;
            break;
        }
        // Goes round from the last waypoint to the first whether or not the route loops, and stops
        // after one round; pFound is then still pBegin.
        p = p->m_pNext ? p->m_pNext : m_pFirstWaypoint;
    } while (p != pBegin);
    pOut->pWaypoint = pFound;
    pOut->pPrevious = pFound->m_pPrevious ? pFound->m_pPrevious : m_pLastWaypoint;
    pOut->pNext = pFound->m_pNext ? pFound->m_pNext : m_pFirstWaypoint;
    return pFound;
}

int CMission::GetVisibleWaypointIndex(const CWaypoint* pWaypoint) const
{
    int n = 0;
    for (const CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext) {
        // Hidden waypoints take no number: with the second of three hidden, the third has index 1.
        if (p == pWaypoint)
            return p->IsVisible() ? n : -1;
        if (p->IsVisible())
            ++n;
    }
    return -1;
}

CWaypoint* CMission::GetVisibleWaypoint(int n) const
{
    if (n < 0)
        return nullptr;
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext) {
        // n drops only at visible waypoints, which makes this the inverse of
        // GetVisibleWaypointIndex.
        if (p->IsVisible() && n-- == 0)
            return p;
    }
    return nullptr;
}

CWaypoint* CMission::GetPreviousVisibleWaypoint(int n) const
{
    // Index 0 wraps to the last visible waypoint; a negative n ends as null in GetVisibleWaypoint.
    if (n != 0)
        return GetVisibleWaypoint(n - 1);
    for (CWaypoint* p = m_pLastWaypoint; p; p = p->m_pPrevious) {
        if (p->IsVisible())
            return p;
    }
    return nullptr;
}
