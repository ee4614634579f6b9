// Picking a street in the 3-D view, hitting it on the planner map and
// dragging it.
#include "routing/Street.h"

#include "terrain/Terrain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Pick and HitTest find out whether a street is under the mouse and, on a hit, record the grab
// point, both ends at that moment and which part is dragged. MoveTo then places the ends from that
// record, so a hit comes before a drag. Because each move is measured from the grab and not from
// the previous move, rounding does not build up.
constexpr int kPickIterations = 10;
constexpr float kPickSettled = 0.01f;

float GroundZ(float x, float y) { return CTerrain::GetElevation(x, y) + CStreet::kSurfaceHeight; }

} // namespace

float CStreet::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    // Only a falling ray can hit; this also keeps the divisions by z below away from 0.
    if (pRayDir->z >= 0)
        return FLT_MAX;
    const D3DXVECTOR3 origin(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    // Where the ray meets the raised ground: step to the height found under
    // the last guess until the guess settles.
    D3DXVECTOR3 P(origin.x, origin.y, GroundZ(origin.x, origin.y));
    // From height 10 with direction (0.6, 0, -0.8) over flat ground raised to 0.2, t is 12.25 and
    // x 7.35; the second pass finds the same point and stops. If nothing settles, the last guess
    // is used.
    for (int i = 0; i < kPickIterations; ++i) {
        const float t = std::fabs((origin.z - P.z) / pRayDir->z);
        const float x = origin.x + t * pRayDir->x, y = origin.y + t * pRayDir->y;
        const bool bSettled = std::fabs(x - P.x) < kPickSettled && std::fabs(y - P.y) < kPickSettled;
        P = D3DXVECTOR3(x, y, GroundZ(x, y));
        if (bSettled)
            break;
    }
    const D3DXVECTOR2 point(P.x, P.y);
    const float fAlong = GetDistanceAlong(&point);
    const D3DXVECTOR2 offset = point - m_vStart;
    // Pythagoras gives the distance from the axis: offset (3, 4) with 3 along leaves 4 across.
    // Rounding can push the difference just below 0, hence the check before the root.
    const float fSquare = D3DXVec2LengthSq(&offset) - fAlong * fAlong;
    const float fAcross = fSquare > 0 ? std::sqrt(fSquare) : 0;
    // These two change even on a miss, unlike the grab data below.
    m_fPickAlong = fAlong;
    m_fPickAcross = fAcross;
    if (fAcross > m_fWidth / 2 || fAlong < 0 || fAlong > m_fLength)
        return FLT_MAX;
    // A hidden crossing belongs to the other street.
    for (const SUBMESH& piece : m_SubMeshes) {
        if (piece.fStart <= fAlong && fAlong <= piece.fEnd && (piece.dwFlags & SUBMESH_HIDDEN))
            return FLT_MAX;
    }
    m_vPickedPoint = P;
    m_vGrabPoint = point;
    m_vStartAtGrab = m_vStart;
    m_vEndAtGrab = m_vEnd;
    // On a street of length 50, below 5 grabs the start, 5 to 45 the whole and beyond 45 the end.
    if (fAlong < m_fLength / 10)
        m_nDragMode = kDragStart;
    else if (fAlong <= 0.9f * m_fLength)
        m_nDragMode = kDragWhole;
    else
        m_nDragMode = kDragEnd;
    const D3DXVECTOR3 ray = P - origin;
    return D3DXVec3Length(&ray);
}

bool CStreet::HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint)
{
    LONG left = m_MapCorners[0].x, right = left, top = m_MapCorners[0].y, bottom = top;
    for (const POINT& corner : m_MapCorners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    // The box also rejects pixels in line with a band collapsed to a line, where every cross
    // product below is 0.
    if (pPixel->x < left || pPixel->x > right || pPixel->y < top || pPixel->y > bottom)
        return false;
    long long nLastSign = 0;
    for (int k = 0; k < 4; ++k) {
        const POINT& a = m_MapCorners[k];
        const POINT& b = m_MapCorners[(k + 1) % 4];
        const long long ax = a.x - pPixel->x, ay = a.y - pPixel->y, bx = b.x - pPixel->x, by = b.y - pPixel->y;
        const long long cross = ax * by - ay * bx;
        if (cross == 0)
            continue;
        // The pixel is inside when it lies on the same side of all edges, whichever way round the
        // corners run; 0 means on an edge's line and decides nothing.
        if (nLastSign != 0 && (cross > 0) != (nLastSign > 0))
            return false;
        nLastSign = cross;
    }
    if (pWorldPoint) {
        m_vGrabPoint = *pWorldPoint;
        m_vStartAtGrab = m_vStart;
        m_vEndAtGrab = m_vEnd;
        const D3DXVECTOR2 toStart = m_vGrabPoint - m_vStart, toEnd = m_vGrabPoint - m_vEnd;
        const float dS = D3DXVec2Length(&toStart), dE = D3DXVec2Length(&toEnd);
        // The tenth is of the distance to the other end: 5 from the start and 60 from the end
        // grabs the start, 10 and 60 the whole.
        m_nDragMode = dS < dE / 10 ? kDragStart : dE < dS / 10 ? kDragEnd : kDragWhole;
    }
    return true;
}

void CStreet::MoveTo(float x, float y)
{
    // The editor recomputes every street's crossings when the drag ends.
    m_Intersections.clear();
    const D3DXVECTOR2 delta = D3DXVECTOR2(x, y) - m_vGrabPoint;
    if (m_nDragMode != kDragEnd)
        m_vStart = m_vStartAtGrab + delta;
    if (m_nDragMode != kDragStart)
        m_vEnd = m_vEndAtGrab + delta;
    // Moving both ends by the same delta leaves the length as it was.
    if (m_nDragMode != kDragWhole) {
        const D3DXVECTOR2 span = m_vEnd - m_vStart;
        m_fLength = D3DXVec2Length(&span);
    }
    ComputeCorners();
    // This also deletes the photo-ops on the street's pieces, on every move.
    Rebuild();
}
