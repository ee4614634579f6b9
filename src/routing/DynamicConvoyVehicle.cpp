/*
 * Drives a vehicle along a mission route through steering and throttle. For each slice of a frame,
 * DriveStep estimates the distance travelled from the waypoints on either side, asks the path
 * follower for a point further on and steers toward it. The throttle comes from the gap to the
 * vehicle ahead, or else from the target speed, and both go to the driving physics. All vehicles
 * share one static list, whose order decides who keeps distance from whom. The vehicle deletes
 * itself near the route's end, so callers must not keep its pointer across a frame.
 */
#include "routing/DynamicConvoyVehicle.h"

#include "app/services/CleanEnd.h"
#include "mission/Mission.h"
#include "mission/RouteSample.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "routing/ConvoyHeadlight.h"
#include "routing/PathFollower.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/DrivingDynamics.h"

#include <algorithm>
#include <cmath>

CDynamicConvoyVehicle* CDynamicConvoyVehicle::s_pFirst = nullptr;
CDynamicConvoyVehicle* CDynamicConvoyVehicle::s_pLast = nullptr;
int CDynamicConvoyVehicle::s_nCount = 0;

namespace {

const D3DXVECTOR3 kDynamicConvoyOrigin(0, 0, 0);

D3DXVECTOR3 Position(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

} // namespace

CDynamicConvoyVehicle::CDynamicConvoyVehicle(CMeshProperties* pProperties, CPathFollower* pFollower,
                                             float fTargetSpeed, float fRouteOffset)
    : CVehicle(&kDynamicConvoyOrigin, pProperties)
{
    CMission* pMission = pFollower ? pFollower->GetMission() : nullptr;
    if (!pMission) {
        MessageBox(nullptr,
                   "Attempt to assign Dynamic Convoy Vehicle\nto a path not associated with a mission.\n"
                   "The program will now exit.",
                   "Dynamic Convoy Vehicle", MB_OK | MB_ICONERROR);
        MarkCleanEnd();
        ExitProcess(1);
    }
    // The vehicle linked before this one is also the one KeepDistance brakes for, so construction
    // order matters.
    m_pPrevDynamic = s_pLast;
    (s_pLast ? s_pLast->m_pNextDynamic : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
    Attach(pFollower);
    pFollower->AddRef();
    m_fTargetSpeed = fTargetSpeed;
    m_fDistance = fRouteOffset;
    CWaypoint* pFirst = pMission->GetFirstWaypoint();
    // The current waypoint is the one ahead, so a new vehicle starts with the second.
    SetCurrentWaypoint(pFirst ? pFirst->GetNext() : nullptr);
    // Its own headlight, not the ground vehicle's.
    DeleteHeadlight();
    m_pConvoyHeadlight = CreateConvoyHeadlight(this, kHeadlightRange, kHeadlightAngle, &m_vHeadlightPosition);
    pFollower->GetMatrixAtDistance(fRouteOffset, GetWorldMatrix(), 0);
    AlignToTerrain();
}

CDynamicConvoyVehicle::~CDynamicConvoyVehicle()
{
    (m_pPrevDynamic ? m_pPrevDynamic->m_pNextDynamic : s_pFirst) = m_pNextDynamic;
    (m_pNextDynamic ? m_pNextDynamic->m_pPrevDynamic : s_pLast) = m_pPrevDynamic;
    --s_nCount;
    if (CPathFollower* pFollower = GetPathFollower()) {
        // Detach while the reference is still held. GetPathFollower reads the parent, so the
        // pointer had to be fetched before this.
        Detach();
        pFollower->Release();
    }
    DeleteConvoyHeadlight(&m_pConvoyHeadlight);
}

void CDynamicConvoyVehicle::DeleteAll()
{
    // Each destructor moves s_pFirst on to the next vehicle, which ends the loop.
    while (s_pFirst)
        delete s_pFirst;
}

CPathFollower* CDynamicConvoyVehicle::GetPathFollower() const
{
    CGameObject* pParent = GetParent();
    return pParent && pParent->GetType() == OBJTYPE_PATHFOLLOWER ? static_cast<CPathFollower*>(pParent) : nullptr;
}

float CDynamicConvoyVehicle::SpeedControlThrottle(float s, float G)
{
    // With G = 10, s = 8 gives 1, 10 gives 0, 11 gives -0.5 and 12 gives -1. When G is 0, as after
    // a wreck, these two tests catch each speed, so the division is not reached.
    if (s <= 0.8f * G)
        return 1.0f;
    if (s >= 1.2f * G)
        return -1.0f;
    return 1.0f - 2.0f * (s - 0.8f * G) / (0.4f * G);
}

bool CDynamicConvoyVehicle::KeepDistanceThrottle(float L, float R, float* pfThrottle)
{
    // With R = 5, L = 9 gives (9 - 5) / 5 - 1 = -0.2 and L = 5 gives -1. An R of 0 ends here,
    // before the division.
    if (!(L < 2 * R))
        return false;
    *pfThrottle = (L - R) / R - 1;
    return true;
}

// The driver looks again at every step of a long frame, as a quick frame
// lets it: steering and throttle held for a whole slow frame carried the
// vehicle off its route and left it behind its convoy.
void CDynamicConvoyVehicle::FrameMove()
{
    CPathFollower* pFollower = GetPathFollower();
    if (!pFollower || !pFollower->GetMission())
        return;
    // A local, because a step can delete the vehicle; after that no member may be touched.
    bool bDeleted = false;
    StepInSlices([&] { return DriveStep(pFollower, &bDeleted); });
    if (!bDeleted)
        PlaceConvoyHeadlight(m_pConvoyHeadlight, *GetWorldMatrix(), m_vHeadlightPosition);
}

// One step of the driver; false once the vehicle has deleted itself.
bool CDynamicConvoyVehicle::DriveStep(CPathFollower* pFollower, bool* pbDeleted)
{
    EstimateDistance();
    D3DXMATRIX target;
    if (!pFollower->GetMatrixAtDistance(m_fDistance + kLookAhead, &target, 0)) {
        // Within the look-ahead of the route's end: this vehicle is done.
        *pbDeleted = true;
        // The destructor also releases the follower, so neither a member nor pFollower may be used
        // from here on.
        delete this;
        return false;
    }
    const float fSteer = m_bWrecked ? 0.0f : SteerToward(Position(target));
    float fThrottle = 0;
    const bool bFollowing = KeepDistance(&fThrottle);
    const D3DXVECTOR3& V = *GetVelocity();
    const float s = std::sqrt(V.x * V.x + V.y * V.y);
    if (!bFollowing)
        fThrottle = SpeedControlThrottle(s, m_fTargetSpeed);
    m_fLastThrottle = fThrottle;
    m_fLastSteer = fSteer;
    // A standing wreck would get throttle 1 from its target speed of 0. A free vehicle still needs
    // the physics at rest, or it could not start.
    if (!((bFollowing || m_bWrecked) && s < kStandingSpeed))
        UpdateDrivingPhysics(fThrottle, fSteer, 0, false);
    return true;
}

// Between the waypoints behind and ahead, in proportion to the distances to
// them.
void CDynamicConvoyVehicle::EstimateDistance()
{
    CMission* pMission = GetPathFollower()->GetMission();
    const D3DXVECTOR3 P = Position(*GetWorldMatrix());
    WAYPOINTAHEAD around{};
    // On failure the last distance stays in force.
    if (!pMission->FindWaypointAhead(&P, GetCurrentWaypoint(), &around) || !around.pPrevious)
        return;
    SetCurrentWaypoint(around.pWaypoint);
    const D3DXVECTOR3 A = Position(*around.pPrevious->GetWorldMatrix());
    const D3DXVECTOR3 B = Position(*around.pWaypoint->GetWorldMatrix());
    const D3DXVECTOR3 toA = P - A, toB = B - P;
    const float a = D3DXVec3Length(&toA), b = D3DXVec3Length(&toB);
    if (!(a + b > 0))
        return;
    // Being 30 from a waypoint at 100 and 10 from one at 140 gives f = 0.75 and a distance of 25 +
    // 105 = 130.
    const float f = a / (a + b);
    m_fDistance = around.pPrevious->GetDistance() * (1 - f) + around.pWaypoint->GetDistance() * f;
}

float CDynamicConvoyVehicle::SteerToward(const D3DXVECTOR3& target)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float fHeading = std::atan2(m._12, m._11);
    // Both angles lie within pi of zero, so one turn of correction is enough: 3.0 against a
    // heading of -3.0 gives 6.0, which becomes about -0.28.
    float fDelta = std::atan2(target.y - m._42, target.x - m._41) - fHeading;
    if (fDelta > kPi)
        fDelta -= 2 * kPi;
    else if (fDelta < -kPi)
        fDelta += 2 * kPi;
    const float fMaxAngle = GetDrivingDynamics() ? GetDrivingDynamics()->SteeringAngle : 0.0f;
    if (!(fMaxAngle > 0))
        return 0.0f;
    return std::clamp(fDelta / fMaxAngle, -1.0f, 1.0f);
}

// Toward the driven convoy vehicle made just before this one, whichever
// convoy it drives in.
bool CDynamicConvoyVehicle::KeepDistance(float* pfThrottle)
{
    CDynamicConvoyVehicle* pAhead = m_pPrevDynamic;
    if (!pAhead)
        return false;
    UpdateBoundingSphere(false);
    pAhead->UpdateBoundingSphere(false);
    const D3DXVECTOR3 between = *pAhead->GetWorldCenter() - *GetWorldCenter();
    return KeepDistanceThrottle(D3DXVec3Length(&between), GetRadius() + pAhead->GetRadius(), pfThrottle);
}

int CDynamicConvoyVehicle::ApplyCollision(COLLISIONINFO*)
{
    if (m_bWrecked)
        return 0;
    D3DXVECTOR3& V = *GetVelocity();
    const float v = D3DXVec3Length(&V);
    // v is the speed before the change: (3, 4, 0) has v = 5 and becomes (-2, -1, 5).
    V += D3DXVECTOR3(-v, -v, v);
    *GetAngularVelocity() += D3DXVECTOR3(1.5f, 0.5f, -3.5f);
    // SpeedControlThrottle then returns -1 while the wreck still moves.
    m_fTargetSpeed = 0;
    DeleteConvoyHeadlight(&m_pConvoyHeadlight);
    m_bWrecked = true;
    return 0;
}
