#include "aircraft/CASAircraft.h"

#include "aircraft/CASLaunchDialog.h"
#include "aircraft/Missile.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/meshes/MeshProperties.h"

namespace {

// Out of sight until the first step places it on the route.
const D3DXVECTOR3 kParked(-1000, -1000, -1000);

} // namespace

CCASAircraft::CCASAircraft(CMission* pMission, CMeshProperties* pProperties, float fSpeed)
    : CMeshObject(&kParked, pProperties), m_pMission(pMission), m_fSpeed(fSpeed)
{
    m_pMission->AddUser();
    m_fStrafingStartTime = m_fLastRoundTime = GetTime();
}

CCASAircraft::~CCASAircraft()
{
    // Clearing the scene may have taken the mission first.
    if (IsAlive(m_pMission))
        m_pMission->ReleaseUser();
}

void CCASAircraft::OpenLaunchDialog(HWND hParent) { CCASLaunchDialog::Open(hParent); }

QDialog* CCASAircraft::GetLaunchDialog() { return CCASLaunchDialog::GetDialog(); }

// In one step of a slow frame the aircraft would fly over a short leg whose
// waypoint fires, and fire one round where the burst fires several.
void CCASAircraft::FrameMove()
{
    StepInSlices([this] { return Step(); });
}

// False once the aircraft has left its route and deleted itself.
bool CCASAircraft::Step()
{
    const float t = GetTime();
    m_fDistance += GetElapsedTime() * m_fSpeed;
    CWaypoint* pWaypoint = nullptr;
    if (!IsAlive(m_pMission) || !m_pMission->GetMatrixAtDistance(m_fDistance, GetWorldMatrix(), nullptr, &pWaypoint)) {
        delete this;
        return false;
    }
    if (pWaypoint && pWaypoint != m_pLastWaypoint) {
        m_pLastWaypoint = pWaypoint;
        OnWaypointEntered(pWaypoint, t);
    }
    if (m_bStrafing)
        Strafe(t);
    return true;
}

void CCASAircraft::OnWaypointEntered(CWaypoint* pWaypoint, float t)
{
    if ((pWaypoint->GetFlags() & CWaypoint::kFlagLaunchMissile) && CMeshProperties::GetByMeshName("MaverickMissile"))
        FireMissile();
    if (pWaypoint->GetFlags() & CWaypoint::kFlagFireBullets) {
        // A second flagged waypoint during a burst starts it over.
        m_bStrafing = 1;
        m_fStrafingStartTime = t;
        m_fLastRoundTime = t - kRoundInterval;
    }
}

void CCASAircraft::FireMissile()
{
    D3DXMATRIX launch = *GetWorldMatrix();
    launch._41 -= kMissileDrop * launch._31;
    launch._42 -= kMissileDrop * launch._32;
    launch._43 -= kMissileDrop * launch._33;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const MissilePhysics physics; // the built-in values, not the tuned default
    CMissile::Launch(&launch, kMissileTrailRadius, m_fSpeed * m._11, m_fSpeed * m._12, m_fSpeed * m._13, &physics, 0,
                     FindByXFileName(kTargetXFile));
}

void CCASAircraft::Strafe(float t)
{
    if (t - m_fStrafingStartTime >= kBurstSeconds) {
        m_bStrafing = 0;
        return;
    }
    // The burst's first round leaves at once, whatever the clock's rounding
    // makes of the quarter second before the burst began.
    const bool bFirstRound = m_fLastRoundTime < m_fStrafingStartTime;
    if (!bFirstRound && t - m_fLastRoundTime <= kRoundInterval)
        return;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const MissilePhysics physics;
    CMissile::FireStrafingRound(&m, 0, m._11, m._12, m._13, &physics, 0, nullptr);
    m_fLastRoundTime = t;
}
