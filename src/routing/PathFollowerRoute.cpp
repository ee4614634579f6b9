// The path follower's route: the matrix at a distance, with right-angle
// junctions rounded, and the turns that re-plan the route at the next
// junction.
#include "routing/PathFollower.h"

#include "platform/math/Pi.h"
#include "routing/ConvoyVehicle.h"
#include "routing/DijkstraNetwork.h"
#include "routing/Street.h"
#include "mission/Mission.h"
#include "scene/math/MathUtil.h"

#include <cmath>

namespace {

// Junctions nearer to a right angle than this (|cos|) are rounded.
constexpr float kRightAngleDot = 0.1f;
// |cross| beyond this is a turn; less is straight on.
constexpr float kTurnCross = 0.8f;
// A re-planned route avoids the segment it left and the one it took.
constexpr float kAvoidFactor = 10000.0f;

enum Manoeuvre { kLeft, kRight, kStraight };

float Dot(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return a.x * b.x + a.y * b.y; }
float Cross(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return a.x * b.y - a.y * b.x; }

// The route's own manoeuvre from A into B.
Manoeuvre ManoeuvreBetween(const PATHSEGMENT& A, const PATHSEGMENT& B)
{
    const float c = Cross(A.vDirection, B.vDirection);
    return c < -kTurnCross ? kLeft : c > kTurnCross ? kRight : kStraight;
}

// Position and heading on the quarter circle from A0 to A1 round C, at
// fraction f of the 2r of route distance it stands for.
void PointOnArc(const D3DXVECTOR2& C, const D3DXVECTOR2& A0, const D3DXVECTOR2& A1, float r, float f,
                D3DXVECTOR2* pPosition, float* pHeading)
{
    float t = std::atan2(A0.y - C.y, A0.x - C.x);
    float w = std::atan2(A1.y - C.y, A1.x - C.x);
    if (t > w) {
        while (w + kPi < t)
            w += 2 * kPi;
    } else {
        while (t + kPi < w)
            t += 2 * kPi;
    }
    const float a = t + (w - t) * f;
    *pPosition = C + r * D3DXVECTOR2(std::cos(a), std::sin(a));
    *pHeading = t > w ? a - kPi / 2 : a + kPi / 2;
}

} // namespace

int CPathFollower::GetMatrixAtDistance(float d, D3DXMATRIX* pMatrix, float r) const
{
    if (m_pMission)
        return m_pMission->GetMatrixAtDistance(d, pMatrix) ? 1 : 0;
    if (m_Segments.empty() || d < 0 || d >= GetLength())
        return 0;
    const int n = GetSegmentCount();
    int i = 0;
    while (i < n - 1 && !(d < m_Segments[size_t(i)].fDistanceFromStart + m_Segments[size_t(i)].fLength))
        ++i;
    const PATHSEGMENT& S = m_Segments[size_t(i)];
    const float s = S.fDistanceFromStart, e = s + S.fLength;
    D3DXVECTOR2 position;
    float heading = 0;
    if (d - s < r && i > 0 && std::fabs(Dot(S.vDirection, m_Segments[size_t(i - 1)].vDirection)) < kRightAngleDot) {
        const PATHSEGMENT& P = m_Segments[size_t(i - 1)];
        const D3DXVECTOR2 C = S.vStart + r * S.vDirection - r * P.vDirection;
        const D3DXVECTOR2 A0 = P.vStart + (P.fLength - r) * P.vDirection;
        const D3DXVECTOR2 A1 = S.vStart + r * S.vDirection;
        PointOnArc(C, A0, A1, r, (d + r - s) / (2 * r), &position, &heading);
    } else if (e - d < r && i < n - 1 &&
               std::fabs(Dot(S.vDirection, m_Segments[size_t(i + 1)].vDirection)) < kRightAngleDot) {
        const PATHSEGMENT& N = m_Segments[size_t(i + 1)];
        const D3DXVECTOR2 C = N.vStart + r * N.vDirection - r * S.vDirection;
        const D3DXVECTOR2 A0 = S.vStart + (S.fLength - r) * S.vDirection;
        const D3DXVECTOR2 A1 = N.vStart + r * N.vDirection;
        PointOnArc(C, A0, A1, r, (r - (e - d)) / (2 * r), &position, &heading);
    } else {
        position = S.vStart + (d - s) * S.vDirection;
        heading = std::atan2(S.vDirection.y, S.vDirection.x);
    }
    D3DXMatrixTranslation(pMatrix, position.x, position.y, 0);
    MatrixRotateWorldAxes(pMatrix, 0, 0, heading);
    return 1;
}

int CPathFollower::Turn(int nDirection)
{
    // Walking and mission convoys cannot be turned; the lead truck tells
    // where the convoy is.
    auto* pLead = static_cast<CConvoyVehicle*>(GetFirstChild(OBJTYPE_CONVOYVEHICLE));
    if (m_Segments.empty() || !pLead)
        return 0;
    const float d = pLead->GetDistance();
    const int n = GetSegmentCount();
    int i = n - 1;
    for (int k = 0; k <= n - 2; ++k) {
        const PATHSEGMENT& S = m_Segments[size_t(k)];
        if (S.fDistanceFromStart <= d && d < S.fDistanceFromStart + S.fLength) {
            i = k;
            break;
        }
    }
    // A request is carried on to the first junction where the turn exists
    // or where the route turns by itself.
    for (; i < n - 1; ++i) {
        const int nResult = TurnAtJunction(i, nDirection);
        if (nResult >= 0)
            return nResult;
    }
    return 0;
}

// 1 turned, 0 refused here for good, -1 try the next junction.
int CPathFollower::TurnAtJunction(int i, int nDirection)
{
    const PATHSEGMENT A = m_Segments[size_t(i)];
    const PATHSEGMENT B = m_Segments[size_t(i + 1)];
    const Manoeuvre route = ManoeuvreBetween(A, B);
    // The street network no longer holds a junction whose street went.
    if (!A.pStreet || !B.pStreet)
        return route == kStraight ? -1 : 0;
    if ((nDirection == kTurnLeft && route == kLeft) || (nDirection == kTurnRight && route == kRight))
        return 0;
    if (nDirection == kTurnStraight && route != kStraight) {
        D3DXVECTOR2 street;
        A.pStreet->GetDirection(&street);
        const int k = A.nTo + (Dot(A.vDirection, street) > 0 ? 1 : -1);
        if (k >= 0 && k < A.pStreet->GetIntersectionCount())
            return Replan(B, PATHSEGMENT(A.pStreet, A.nTo, k));
    } else if (nDirection == kTurnLeft || nDirection == kTurnRight) {
        int j = -1, nCount = 0;
        if (CStreet* pCrossing = A.pStreet->GetCrossingStreet(A.nTo, &j, &nCount)) {
            D3DXVECTOR2 v;
            pCrossing->GetDirection(&v);
            const float c2 = Cross(A.vDirection, v);
            const int step = nDirection == kTurnLeft ? (c2 < 0 ? 1 : -1) : (c2 > 0 ? 1 : -1);
            if (j + step >= 0 && j + step < nCount)
                return Replan(B, PATHSEGMENT(pCrossing, j, j + step));
        }
    }
    return route == kStraight ? -1 : 0;
}

int CPathFollower::Replan(const PATHSEGMENT& B, const PATHSEGMENT& N)
{
    int a = -1;
    for (int k = 0; k < GetSegmentCount() && a < 0; ++k)
        if (m_Segments[size_t(k)] == B)
            a = k;
    if (a < 0)
        return 0;
    const PATHSEGMENT destination = m_Segments.back();
    std::vector<PATHSEGMENT> route(m_Segments.begin(), m_Segments.begin() + a);
    route.push_back(N);
    auto* pNetwork = new CDijkstraNetwork(B.pStreet);
    pNetwork->ScaleSegmentCost(&B, kAvoidFactor);
    pNetwork->ScaleSegmentCost(&N, kAvoidFactor);
    std::vector<PATHSEGMENT> found;
    if (pNetwork->FindPath(N.pStreet, N.nTo, destination.pStreet, destination.nTo))
        pNetwork->GetPath(&found);
    delete pNetwork;
    route.insert(route.end(), found.begin(), found.end());
    m_Segments = std::move(route);
    PATHSEGMENT::SetCumulativeDistances(&m_Segments);
    // The ribbon shows the new route.
    DeleteDeviceObjects();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    return 1;
}
