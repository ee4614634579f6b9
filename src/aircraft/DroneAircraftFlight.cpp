// Formation flight, rigid placement and the steps they share with
// independent flight: route frames, climb, bank and the altitude look-ahead.
#include "aircraft/DroneAircraft.h"

#include "aircraft/DroneAircraftLimits.h"
#include "aircraft/Flight.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// The INS error grows this much per second while the INS has failed.
constexpr float kInsDrift = 0.17f;
// The factor rests at 1, so a failed INS reaches this limit after 0.7 / 0.17, about 4 seconds.
constexpr float kMaxInsError = 1.7f;
// The climb is measured over this many grid units of route ahead.
constexpr float kClimbLookAhead = 5.5f;
// In radians, about 29 degrees to either side.
constexpr float kMaxBank = 0.5f;
// Turns the small angle between two neighbouring slot segments into a bank: 0.01 radians gives
// 0.2, and from 0.025 on kMaxBank limits it.
constexpr float kTurnToBank = 20.0f;

D3DXVECTOR2 Flat(const D3DXVECTOR3& v) { return D3DXVECTOR2(v.x, v.y); }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = b - a;
    return D3DXVec3Length(&d);
}

} // namespace

// Gives the route matrices behind, at and ahead of a distance, with the formation settings valid
// there. Returns false if the mission has no matrices for it. If no waypoint comes back, the
// formation type, spacing and tolerances keep what the caller's struct held.
bool CDroneAircraft::GetRouteFrames(double dDistance, RouteFrames* pOut) const
{
    const CFlight& flight = *m_pFlight;
    // The exact comparison is meant: callers pass the flight's own distance unchanged, or less 0
    // for index 0 in defilade, and then the flight's ready values save the mission lookup.
    if (dDistance == flight.GetExactDistance()) {
        for (int k = 0; k < 3; ++k)
            pOut->matrix[k] = *flight.GetRouteMatrix(k);
        pOut->fHeightAboveTerrain = flight.GetHeightAboveTerrain();
        pOut->nFormationType = flight.GetFormationType();
        pOut->fSpacing = flight.GetFormationSpacing();
        pOut->fDistanceTolerance = flight.GetDistanceTolerance();
        pOut->fAltitudeTolerance = flight.GetAltitudeTolerance();
        pOut->fSpacingTolerance = flight.GetSpacingTolerance();
        return true;
    }
    CWaypoint* w = nullptr;
    if (!flight.GetMission()->GetNeighbourMatricesAtDistance(static_cast<float>(dDistance), &pOut->matrix[0],
                                                             &pOut->matrix[1], &pOut->matrix[2],
                                                             &pOut->fHeightAboveTerrain, &w))
        return false;
    if (w) {
        pOut->nFormationType = w->GetFormationType();
        // Waypoints keep their spacing in metres, while slots are computed in grid units.
        pOut->fSpacing = CTerrain::MetersToGrid(w->GetFormationSpacing());
        pOut->fDistanceTolerance = w->GetDistanceTolerance();
        pOut->fAltitudeTolerance = w->GetAltitudeTolerance();
        pOut->fSpacingTolerance = w->GetSpacingTolerance();
    }
    return true;
}

// Uses the buffered altitudes, not the route's own. A rise of 0.55 over the 5.5 units ahead gives
// atan(0.1), about 0.1 radians.
float CDroneAircraft::GetClimbAngle(float fDistance) const
{
    const float z = GetBufferedAltitude(fDistance);
    const float zAhead = GetBufferedAltitude(fDistance + kClimbLookAhead);
    return std::atan((zAhead - z) / kClimbLookAhead);
}

// Averages the turn values of the last frames so that the aircraft rolls smoothly. The limit
// applies to the mean, so one sharp value is spread out and not cut off. Several steps within one
// frame write the same slot.
void CDroneAircraft::ApplyBank(float fTurnValue)
{
    constexpr int kHistory = sizeof m_afTurnHistory / sizeof m_afTurnHistory[0];
    m_afTurnHistory[GetFrameCount() % kHistory] = fTurnValue;
    float fSum = 0;
    for (float v : m_afTurnHistory)
        fSum += v;
    const float fMean = std::clamp(fSum / kHistory, -kMaxBank, kMaxBank);
    MatrixRotateLocalAxes(GetWorldMatrix(), 0, -fMean, 0);
}

void CDroneAircraft::LookAheadAltitudeBuffer()
{
    const int n = m_AltitudeBuffer.nEntryCount;
    if (n <= 0)
        return;
    // The target lies n - 2 units ahead. With 20 entries at distance 100 it is 118, so a buffer
    // ending at 115 is asked for 116, 117 and 118.
    const float fReach = static_cast<float>(m_dRouteDistance) + static_cast<float>(n - 2);
    if (fReach >= m_pFlight->GetMission()->GetLength() - 1)
        return;
    // A failed extension must end the loop, since the last distance would not advance and the
    // condition would hold for ever.
    while (m_AltitudeBuffer.fLastDistance < fReach)
        if (!ExtendAltitudeBuffer(m_AltitudeBuffer.fLastDistance + 1.0f))
            break;
}

// Moves the factor between 1 and kMaxInsError at the same rate both ways: two seconds of failure
// lead from 1 to 1.34, and two seconds of working INS back to 1.
void CDroneAircraft::UpdateInsErrorFactor(float fElapsed)
{
    if (m_nFailureFlags & kFailureIns)
        m_fInsErrorFactor = std::min(m_fInsErrorFactor + kInsDrift * fElapsed, kMaxInsError);
    else
        m_fInsErrorFactor = std::max(m_fInsErrorFactor - kInsDrift * fElapsed, 1.0f);
}

void CDroneAircraft::ApplyPermutations(float fElapsed)
{
    // The phase runs on even while permutations are off. The offsets below don't pile up, because
    // FlyFormation sets the position anew before each call.
    m_vPhase += m_vFrequency * fElapsed;
    if (!m_pFlight->GetPermutations())
        return;
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 += std::sin(m_vPhase.x) * m_vAmplitude.x;
    world->_42 += std::sin(m_vPhase.y) * m_vAmplitude.y;
    world->_43 += std::sin(m_vPhase.z) * m_vAmplitude.z;
}

// Picks the route distance to fly to and the step that leads there, without changing the aircraft.
// Defilade trails by index, so index 2 with spacing 3 behind a flight at 100 goes to 94. Unlocked
// aircraft chase the flight's distance within their speed limits, and locked ones jump to it.
void CDroneAircraft::ChooseFormationStep(double* pDistance, float* pStep) const
{
    const CFlight& flight = *m_pFlight;
    const float dt = flight.GetLastStep();
    if (flight.GetFormationType() == CWaypoint::kFormationDefilade) {
        *pDistance = flight.GetExactDistance() - m_nIndex * flight.GetFormationSpacing();
        *pStep = CTerrain::MetersToGrid(CFlight::kStandardSpeed) * dt;
    } else if (!flight.GetFormationLock()) {
        // Closes the gap to the leader, but never faster or slower than the
        // aircraft can fly along its slot.
        const float fRatio = m_fRatio > 0 ? m_fRatio : 1.0f;
        float d = static_cast<float>(flight.GetExactDistance() - m_dRouteDistance);
        // The limits are speeds along the slot, the step is along the route. On the outside of a
        // turn with a ratio of 2, the route step may be only half as long.
        d = std::min(d, CTerrain::MetersToGrid(kDroneMaxSpeed) / fRatio * dt);
        // Applied last, so an aircraft that is ahead, with a negative gap, still flies forward at
        // its minimum speed and lets the flight catch up.
        d = std::max(d, CTerrain::MetersToGrid(kDroneMinSpeed) / fRatio * dt);
        *pDistance = m_dRouteDistance + d;
        *pStep = d;
    } else {
        *pDistance = flight.GetExactDistance();
        *pStep = static_cast<float>(*pDistance - m_dRouteDistance);
    }
}

// Moves the aircraft one step in formation. Returns 0 before anything is changed if the route has
// no frames at the new distance. The order matters: attitude and position first, then bank and
// permutations, and the violation check last, on the final position.
int CDroneAircraft::FlyFormation()
{
    const float dt = m_pFlight->GetLastStep();
    double dDistance = 0;
    float d = 0;
    ChooseFormationStep(&dDistance, &d);
    RouteFrames frames;
    if (!GetRouteFrames(dDistance, &frames))
        return 0;
    D3DXVECTOR3 slot[3];
    for (int k = 0; k < 3; ++k)
        slot[k] = GetFormationPosition(&frames.matrix[k], frames.nFormationType, frames.fSpacing);
    UpdateInsErrorFactor(dt);

    // Above 1 for a slot on the outside of a turn, which must fly faster.
    const float fSlotLength = Distance(slot[0], slot[1]) + Distance(slot[1], slot[2]);
    const float fRouteLength = Distance(MatrixPosition(frames.matrix[0]), MatrixPosition(frames.matrix[1])) +
                               Distance(MatrixPosition(frames.matrix[1]), MatrixPosition(frames.matrix[2]));
    // Slot segments of 2.2 in all over a route length of 2.0 give 1.1. The ratio is kept in
    // m_fRatio, where the next ChooseFormationStep uses it.
    const float fRatio = fRouteLength > 0 ? fSlotLength / fRouteLength : 1.0f;
    // A locked aircraft's speed is the standard speed scaled by the ratio; an unlocked one's comes
    // from the step really made. With no time elapsed the latter keeps its last speed, which
    // avoids dividing by 0.
    if (m_pFlight->GetFormationLock())
        m_fSpeed = fRatio * CFlight::kStandardSpeed;
    else if (dt > 0)
        m_fSpeed = CTerrain::GridToMeters(d) * fRatio / dt;
    m_fRatio = fRatio;
    m_dRouteDistance = dDistance;

    const float fDistance = static_cast<float>(dDistance);
    D3DXMATRIX* world = GetWorldMatrix();
    *world = frames.matrix[1];
    MatrixRotateLocalAxes(world, 0, 0, GetClimbAngle(fDistance));
    world->_41 = slot[1].x;
    world->_42 = slot[1].y;
    // The altitude comes from the buffer, as the climb angle does, and not from the slot's z.
    world->_43 = GetBufferedAltitude(fDistance);

    D3DXVECTOR2 a = Flat(slot[1] - slot[0]);
    D3DXVECTOR2 b = Flat(slot[2] - slot[1]);
    D3DXVec2Normalize(&a, &a);
    D3DXVec2Normalize(&b, &b);
    // Rounding can push the dot product of two unit vectors just above 1, where acos would return
    // NaN and spoil the turn history.
    float fAngle = std::acos(std::min(D3DXVec2Dot(&a, &b), 1.0f));
    // acos gives no direction, so the sign of the cross product supplies it: a = (1, 0) and b
    // pointing slightly to negative y give a negative angle.
    if (a.x * b.y - a.y * b.x < 0)
        fAngle = -fAngle;
    ApplyBank(fAngle * kTurnToBank);
    MeasureTurnRadius();
    ApplyPermutations(dt);
    // The first aircraft of all ramps the intensity, once per frame.
    if (this == s_pHead && m_pFlight->EndsTheFrame())
        UpdateTurbulenceIntensity(GetElapsedTime());
    if (s_fTurbulenceIntensity > 0)
        UpdateTurbulence();
    CheckFormationViolations(frames);
    LookAheadAltitudeBuffer();
    return 1;
}

void CDroneAircraft::CheckFormationViolations(const RouteFrames& frames)
{
    const CFlight& flight = *m_pFlight;
    const D3DXMATRIX* world = GetWorldMatrix();
    // The flags are rebuilt from nothing at each check, so a violation lasts only as long as its
    // cause.
    m_nViolationFlags = 0;
    m_fLeadLag = 0;
    m_fLateralOffset = 0;
    // Only a locked aircraft can leave the speed range this way; the unlocked step is already
    // limited in ChooseFormationStep.
    if (flight.GetFormationLock()) {
        if (m_fSpeed > kDroneMaxSpeed)
            m_nViolationFlags |= kViolationTooFast;
        if (m_fSpeed < kDroneMinSpeed)
            m_nViolationFlags |= kViolationTooSlow;
    }
    if (CTerrain::GridToMeters(world->_43) > kDroneCeilingMeters)
        m_nViolationFlags |= kViolationAltitude;
    if (m_fTurnRadius < kDroneMinTurnRadius)
        m_nViolationFlags |= kViolationTurnRadius;
    if (!flight.GetFormationLock() && flight.GetFormationType() != CWaypoint::kFormationDefilade) {
        // Positive means ahead of the flight. At 97 with the flight at 100 it is -3, which counts
        // as behind for a tolerance of 2.
        m_fLeadLag = static_cast<float>(m_dRouteDistance - flight.GetExactDistance());
        if (m_fLeadLag > frames.fDistanceTolerance)
            m_nViolationFlags |= kViolationAhead;
        if (m_fLeadLag < -frames.fDistanceTolerance)
            m_nViolationFlags |= kViolationBehind;
    }
    const float g = CTerrain::GetElevation(world->_41, world->_42);
    // A height of 0 or less means that no terrain following is asked for at this point of the
    // route.
    if (frames.fHeightAboveTerrain > 0 &&
        std::fabs(world->_43 - g - frames.fHeightAboveTerrain) > frames.fAltitudeTolerance)
        m_nViolationFlags |= kViolationTerrainFollowing;
    D3DXVECTOR3 radii;
    // Shares its flag with the ceiling: the aircraft is also at a wrong altitude when its vertical
    // uncertainty reaches down to the ground.
    if (!flight.GetAnalysis() && GetUncertaintyRadii(&radii) && world->_43 - g < radii.z)
        m_nViolationFlags |= kViolationAltitude;
}

// Puts the aircraft straight into its slot, with no speed limits, bank, permutations or violation
// check. Unlike FlyFormation it takes the altitude from the slot itself, and m_dRouteDistance is
// updated even when it returns 0.
int CDroneAircraft::FollowRouteRigidly()
{
    const CFlight& flight = *m_pFlight;
    m_dRouteDistance = flight.GetExactDistance();
    if (flight.GetFormationType() == CWaypoint::kFormationDefilade)
        m_dRouteDistance -= m_nIndex * flight.GetFormationSpacing();
    RouteFrames frames;
    if (!GetRouteFrames(m_dRouteDistance, &frames))
        return 0;
    D3DXVECTOR3 slot[3];
    for (int k = 0; k < 3; ++k)
        slot[k] = GetFormationPosition(&frames.matrix[k], frames.nFormationType, frames.fSpacing);
    const float fRun = Distance(slot[1], slot[2]);
    const float fClimb = fRun > 0 ? std::atan((slot[2].z - slot[1].z) / fRun) : 0.0f;
    D3DXMATRIX* world = GetWorldMatrix();
    *world = frames.matrix[1];
    MatrixRotateLocalAxes(world, 0, 0, fClimb);
    world->_41 = slot[1].x;
    world->_42 = slot[1].y;
    world->_43 = slot[1].z;
    return 1;
}

// Relies on the flags of the last violation check, so it must run after it. Without a position or
// terrain violation there is no ghost.
void CDroneAircraft::UpdateIdealPoint()
{
    m_bIdealPoint = 0;
    if (!s_bShowIdealPoints || !(m_nViolationFlags & (kViolationAhead | kViolationBehind | kViolationTerrainFollowing)))
        return;
    m_bIdealPoint = 1;
    const CFlight& flight = *m_pFlight;
    const D3DXMATRIX* world = GetWorldMatrix();
    D3DXVECTOR3 point = MatrixPosition(*world);
    // The slot is taken at the flight's own distance, where the aircraft should be. In defilade
    // the aircraft keeps its x and y, and only the height can differ.
    if (flight.GetFormationType() != CWaypoint::kFormationDefilade)
        point = GetFormationPosition(flight.GetRouteMatrix(1), flight.GetFormationType(), flight.GetFormationSpacing());
    const float fHeight = flight.GetHeightAboveTerrain();
    // Elevation 12 with a height of 0.5 puts the ghost at 12.5. Without a set height it stays
    // level with the aircraft.
    point.z = fHeight > 0 ? CTerrain::GetElevation(point.x, point.y) + fHeight : world->_43;
    m_matIdealPoint = *world;
    m_matIdealPoint._41 = point.x;
    m_matIdealPoint._42 = point.y;
    m_matIdealPoint._43 = point.z;
}
