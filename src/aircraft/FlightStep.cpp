// A flight's step: the virtual leader advances on the flight's timer, the
// route is asked for its frames there, and each aircraft moves relative to
// them. Scripted flights are placed by the script's time instead.
#include "aircraft/Flight.h"

#include "aircraft/DroneAircraft.h"
#include "scene/math/MathUtil.h"
#include "app/services/Timer.h"
#include "environment/Light.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "terrain/Terrain.h"
#include "view/Crosshairs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The distance along the ray at which it passes within fRadius of the point,
// or FLT_MAX.
float RayPassesNear(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& point,
                    float fRadius)
{
    const D3DXVECTOR3 toPoint = point - origin;
    const float t = D3DXVec3Length(&toPoint);
    const D3DXVECTOR3 miss = origin + direction * t - point;
    return D3DXVec3Length(&miss) <= fRadius ? t : FLT_MAX;
}

} // namespace

// A long frame is flown in equal steps no longer than kLongestStep of flight
// time: the aircraft follow the route round its turns, and see along their
// way what they would see in quick frames, rather than cutting across in
// one long step.
void CFlight::FrameMove()
{
    if (m_bScripted || !m_pTimer)
        return;
    const float t = m_pTimer->GetTime();
    const float from = m_fLastTime;
    const int n = int(std::min(std::ceil((t - from) / kLongestStep), float(kMostSteps)));
    for (int k = 1; k < n; ++k) {
        m_bFrameEnds = false;
        if (!Advance(from + (t - from) * float(k) / float(n)))
            return;
    }
    m_bFrameEnds = true;
    Advance(t);
}

bool CFlight::Advance(float t)
{
    const float dt = t - m_fLastTime;
    m_fLastTime = t;
    m_fLastStep = dt;
    if (dt == 0)
        return true;
    m_dDistance += CTerrain::MetersToGrid(kStandardSpeed) * dt;
    if (!QueryRoute() || (m_fStopDistance > 0 && m_fStopDistance <= m_dDistance)) {
        End();
        return false;
    }
    CopyFormationData();
    if (m_pCross) {
        m_pCross->SetShown(CDroneAircraft::GetShowVirtualLeaderEllipsoids() != 0);
        *m_pCross->GetWorldMatrix() = m_matRoute[1];
    }
    if (!m_pPreviousWaypoint)
        m_pPreviousWaypoint = m_pCurrentWaypoint;
    // True when the flight handed its aircraft on and was deleted.
    if (CheckSecondaryMissions())
        return false;
    m_pPreviousWaypoint = m_pCurrentWaypoint;
    if (!UpdateMembers()) {
        End();
        return false;
    }
    return true;
}

void CFlight::SetTimeOffset(float fSeconds)
{
    if (fSeconds < 0) {
        delete this;
        return;
    }
    m_dDistance = m_fStartDistance + CTerrain::MetersToGrid(kStandardSpeed) * fSeconds;
    if (!QueryRoute()) {
        delete this;
        return;
    }
    CopyFormationData();
    if (!UpdateMembers()) {
        delete this;
        return;
    }
    if (m_pLight) {
        // The light shines along the flight's x axis, which is its own z.
        const D3DXMATRIX& w = *GetWorldMatrix();
        D3DXMATRIX light = w;
        for (int c = 0; c < 3; ++c) {
            light.m[0][c] = w.m[1][c];
            light.m[1][c] = w.m[2][c];
            light.m[2][c] = w.m[0][c];
        }
        *m_pLight->GetWorldMatrix() = light;
    }
}

bool CFlight::QueryRoute()
{
    return m_pMission->GetNeighbourMatricesAtDistance(static_cast<float>(m_dDistance), &m_matRoute[0], &m_matRoute[1],
                                                      &m_matRoute[2], &m_fHeightAboveTerrain, &m_pCurrentWaypoint);
}

void CFlight::CopyFormationData()
{
    const CWaypoint* w = m_pCurrentWaypoint;
    if (!w)
        return;
    m_nFormationType = w->GetFormationType();
    m_fFormationSpacing = CTerrain::MetersToGrid(w->GetFormationSpacing());
    m_fDistanceTolerance = w->GetDistanceTolerance();
    m_fAltitudeTolerance = w->GetAltitudeTolerance();
    m_fSpacingTolerance = w->GetSpacingTolerance();
}

bool CFlight::UpdateMembers()
{
    D3DXVECTOR3 boxMin(FLT_MAX, FLT_MAX, FLT_MAX);
    D3DXVECTOR3 boxMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (CGameObject* child = GetFirstChild(-1); child;) {
        CGameObject* next = child->GetNextSibling();
        if (child->GetType() == OBJTYPE_DRONEAIRCRAFT) {
            if (!static_cast<CDroneAircraft*>(child)->Update())
                return false;
            const D3DXVECTOR3 p = MatrixPosition(*child->GetWorldMatrix());
            D3DXVec3Minimize(&boxMin, &boxMin, &p);
            D3DXVec3Maximize(&boxMax, &boxMax, &p);
        }
        child = next;
    }
    D3DXMATRIX world = m_matRoute[1];
    // Without aircraft the flight stays on its route point.
    if (boxMin.x <= boxMax.x) {
        world._41 = (boxMin.x + boxMax.x) / 2;
        world._42 = (boxMin.y + boxMax.y) / 2;
        world._43 = (boxMin.z + boxMax.z) / 2;
    }
    *GetWorldMatrix() = world;
    return true;
}

bool CFlight::CheckSecondaryMissions()
{
    if (m_pMission->GetMissionType() != CMission::kTypeUav)
        return false;
    // Every waypoint passed since the last step, newest first; the bound
    // stops a walk that would never meet the previous waypoint.
    int nSteps = m_pMission->GetWaypointCount();
    for (CWaypoint* w = m_pCurrentWaypoint; w && w != m_pPreviousWaypoint && nSteps-- > 0;) {
        if (w->GetFlags() & CWaypoint::kFlagLeaveAircraft) {
            auto* last = static_cast<CDroneAircraft*>(GetLastChild(OBJTYPE_DRONEAIRCRAFT));
            return last && last->AssignSecondaryMission();
        }
        w = w->GetPrevious();
        if (!w && m_pMission->IsLoop())
            w = m_pMission->GetLastWaypoint();
    }
    return false;
}

void CFlight::End()
{
    if (m_bIndependent)
        AddResult();
    delete this;
}

float CFlight::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const D3DXVECTOR3 origin = MatrixPosition(*pRayFrame);
    const float fRadius = m_fFormationSpacing / 2;
    const float fFlight = RayPassesNear(origin, *pRayDir, MatrixPosition(*GetWorldMatrix()), fRadius);
    const float fRoute = RayPassesNear(origin, *pRayDir, MatrixPosition(m_matRoute[1]), fRadius);
    return fFlight < fRoute ? fFlight : fRoute;
}
