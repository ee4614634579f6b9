// What the route network, path segments and editors ask of a street's
// geometry, all in map coordinates.
#include "routing/Street.h"

#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

// Going through the angle keeps a zero-length street usable: atan2(0, 0) is 0, so it heads along
// +x. From (0, 0) to (3, 4) the results are 0.6 and 0.8.
void CStreet::GetHeading(float* pCos, float* pSin) const
{
    const float fHeading = std::atan2(m_vEnd.y - m_vStart.y, m_vEnd.x - m_vStart.x);
    *pCos = std::cos(fHeading);
    *pSin = std::sin(fHeading);
}

void CStreet::GetDirection(D3DXVECTOR2* pOut) const
{
    GetHeading(&pOut->x, &pOut->y);
}

D3DXVECTOR2 CStreet::PointAt(float fAlong) const
{
    D3DXVECTOR2 u;
    GetDirection(&u);
    return m_vStart + u * fAlong;
}

void CStreet::GetEndpoints(D3DXVECTOR2* pStart, D3DXVECTOR2* pEnd) const
{
    *pStart = m_vStart;
    *pEnd = m_vEnd;
}

// Projects the point on the axis: the result is negative behind the start and above the length
// past the end.
float CStreet::GetDistanceAlong(const D3DXVECTOR2* pPoint) const
{
    D3DXVECTOR2 u;
    GetDirection(&u);
    const D3DXVECTOR2 offset = *pPoint - m_vStart;
    return D3DXVec2Dot(&offset, &u);
}

// An index off the list yields (0, 0), which can also be a real place, so only the index tells
// them apart.
D3DXVECTOR2 CStreet::GetIntersectionPoint(int i) const
{
    if (i < 0 || i >= GetIntersectionCount())
        return D3DXVECTOR2(0, 0);
    return PointAt(m_Intersections[size_t(i)].fDistance);
}

float CStreet::GetIntersectionWidth(int i) const
{
    if (i < 0 || i >= GetIntersectionCount())
        return 0;
    return m_Intersections[size_t(i)].pStreet->m_fWidth;
}

// Finds the same crossing in the other street's list. The outputs are written only on a match, and
// where two streets cross twice the first entry wins.
int CStreet::FindReverseIntersection(int i, CStreet** ppOther, int* pOtherCount) const
{
    // An index out of the list names no crossing street.
    if (i < 0 || i >= GetIntersectionCount())
        return -1;
    CStreet* pOther = m_Intersections[size_t(i)].pStreet;
    for (int k = 0; k < pOther->GetIntersectionCount(); ++k) {
        if (pOther->m_Intersections[size_t(k)].pStreet == this) {
            *ppOther = pOther;
            if (pOtherCount)
                *pOtherCount = pOther->GetIntersectionCount();
            return k;
        }
    }
    return -1;
}

CStreet* CStreet::GetCrossingStreet(int i, int* pOtherIndex, int* pOtherCount) const
{
    CStreet* pOther = nullptr;
    const int k = FindReverseIntersection(i, &pOther, pOtherCount);
    if (pOtherIndex)
        *pOtherIndex = k;
    return k < 0 ? nullptr : pOther;
}

// The corners run round the rectangle, which IsPointInside relies on. They are kept, so changed
// ends or width show in the point tests only after another call.
void CStreet::ComputeCorners()
{
    float c, s;
    GetHeading(&c, &s);
    const float h = m_fWidth / 2, L = m_fLength;
    const D3DXVECTOR2 local[4] = {{0, -h}, {L, -h}, {L, h}, {0, h}};
    for (int k = 0; k < 4; ++k)
        m_vCorners[k] = D3DXVECTOR2(m_vStart.x + local[k].x * c - local[k].y * s,
                                    m_vStart.y + local[k].x * s + local[k].y * c);
}

// Takes the whole street, or with two indices of zero or more the stretch between those crossings'
// centres, in either order. Inside means on the same side of every edge.
bool CStreet::IsPointInside(const D3DXVECTOR2* pPoint, int i, int j) const
{
    const D3DXVECTOR2* K = m_vCorners;
    D3DXVECTOR2 quad[4] = {K[0], K[1], K[2], K[3]};
    if (i >= 0 && j >= 0) {
        const int m = std::min(i, j), n = std::max(i, j);
        if (n >= GetIntersectionCount() || m_fLength == 0)
            return false;
        // With length 100 and crossings at 20 and 60, t1 is 0.2 and t2 is 0.6, so the quad spans
        // that stretch at full width.
        const float t1 = m_Intersections[size_t(m)].fDistance / m_fLength;
        const float t2 = m_Intersections[size_t(n)].fDistance / m_fLength;
        quad[0] = K[0] * (1 - t1) + K[1] * t1;
        quad[1] = K[0] * (1 - t2) + K[1] * t2;
        quad[2] = K[3] * (1 - t2) + K[2] * t2;
        quad[3] = K[3] * (1 - t1) + K[2] * t1;
    }
    float fLastSign = 0;
    for (int k = 0; k < 4; ++k) {
        const D3DXVECTOR2 a = quad[k] - *pPoint, b = quad[(k + 1) % 4] - *pPoint;
        const float cross = a.x * b.y - a.y * b.x;
        // A point on an edge's line has no side there; the other edges decide, so the border
        // counts as inside.
        if (cross == 0)
            continue;
        if (fLastSign != 0 && (cross > 0) != (fLastSign > 0))
            return false;
        fLastSign = cross;
    }
    return true;
}

bool CStreet::IsNearPoint(const D3DXVECTOR2* pPoint, float fMargin) const
{
    const float fAlong = GetDistanceAlong(pPoint);
    const D3DXVECTOR2 offset = *pPoint - m_vStart;
    const float fSquare = D3DXVec2LengthSq(&offset) - fAlong * fAlong;
    // Rounding can leave the square just below zero for a point on the axis, and its root would be
    // NaN.
    const float fAcross = fSquare > 0 ? std::sqrt(fSquare) : 0;
    return -fMargin < fAlong && fAlong < m_fLength + fMargin && fAcross < m_fWidth / 2 + fMargin;
}

// The light's height plays no part. The range is added at the ends and the sides alike, so the lit
// area is a rectangle.
bool CStreet::IsLitBy(const D3DXVECTOR3* pLightPosition, float fRange) const
{
    D3DXVECTOR2 axis = m_vEnd - m_vStart;
    const float fLength = D3DXVec2Length(&axis);
    if (fLength <= 0)
        return false;
    axis /= fLength;
    const D3DXVECTOR2 offset(pLightPosition->x - m_vStart.x, pLightPosition->y - m_vStart.y);
    const float fAlong = D3DXVec2Dot(&offset, &axis);
    const float fAcross = std::fabs(offset.x * axis.y - offset.y * axis.x);
    return fAlong >= -fRange && fAlong <= fLength + fRange && fAcross < fRange + m_fWidth / 2;
}

CStreet* CStreet::FindAtPoint(const D3DXVECTOR2* pPoint)
{
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet) {
        if (p->IsPointInside(pPoint, -1, -1))
            return p;
    }
    return nullptr;
}

float CStreet::GetStandingHeight(float x, float y)
{
    const D3DXVECTOR2 point(x, y);
    // This is the same lift the strip's vertices get, so what stands here is on the drawn surface.
    return CTerrain::GetElevation(x, y) + (FindAtPoint(&point) ? kSurfaceHeight : 0.0f);
}

CStreet* CStreet::FindNearestIntersection(const D3DXVECTOR2* pPoint, int* pIndex)
{
    CStreet* pStreet = FindAtPoint(pPoint);
    if (!pStreet)
        return nullptr;
    const float fAlong = pStreet->GetDistanceAlong(pPoint);
    int nBest = -1;
    float fBest = 0;
    for (int i = 0; i < pStreet->GetIntersectionCount(); ++i) {
        const float fDifference = std::fabs(pStreet->m_Intersections[size_t(i)].fDistance - fAlong);
        // On a tie the lower index stays. A street without crossings is still returned, with index
        // -1.
        if (nBest < 0 || fDifference < fBest) {
            nBest = i;
            fBest = fDifference;
        }
    }
    *pIndex = nBest;
    return pStreet;
}

// Bit 0 of m_nFlags is the visited mark, so the whole list is cleared first; it stays set
// afterwards. The result is in list order, not in order of discovery.
int CStreet::GetConnectedStreets(CStreet* pStreet, std::vector<CStreet*>* pOut)
{
    pOut->clear();
    if (!pStreet)
        return 0;
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet)
        p->m_nFlags &= ~1;
    // Depth-first with a stack of our own: a long chain of streets must not
    // run the call stack out.
    std::vector<CStreet*> pending{pStreet};
    pStreet->m_nFlags |= 1;
    while (!pending.empty()) {
        CStreet* p = pending.back();
        pending.pop_back();
        for (const INTERSECTION& crossing : p->m_Intersections) {
            if (!(crossing.pStreet->m_nFlags & 1)) {
                // Marked before the push, so loops of streets end and none is pending twice.
                crossing.pStreet->m_nFlags |= 1;
                pending.push_back(crossing.pStreet);
            }
        }
    }
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet) {
        if (p->m_nFlags & 1)
            pOut->push_back(p);
    }
    return int(pOut->size());
}

// Only widens the values passed in: the caller seeds them and may run several streets through.
void CStreet::GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY)
{
    for (const D3DXVECTOR2& corner : m_vCorners) {
        *pMinX = std::min(*pMinX, corner.x);
        *pMaxX = std::max(*pMaxX, corner.x);
        *pMinY = std::min(*pMinY, corner.y);
        *pMaxY = std::max(*pMaxY, corner.y);
    }
}
