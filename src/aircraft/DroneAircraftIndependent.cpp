// Independent flight: the aircraft keeps its own estimate of where it is on
// the route, flies a short local path to a point ten seconds ahead of its
// slot, replans that path every few seconds, and adapts its speed to catch
// up with the virtual leader.
#include "aircraft/DroneAircraft.h"

#include "aircraft/DroneAircraftLimits.h"
#include "aircraft/Flight.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// Metres per second squared.
constexpr float kDeceleration = 3.0f;
constexpr float kAcceleration = 1.0f;
constexpr float kHeadingChangeToBank = 5.0f;
// A local path reaches this many seconds of cruise ahead, and is replanned
// after this many seconds or once this share of it is flown.
constexpr float kPathSeconds = 5.0f;
constexpr float kReplanShare = 0.8f;
// Paths shorter than this count as this long, so shares stay finite.
constexpr float kShortestPath = 0.001f;

float Heading(const D3DXMATRIX& m) { return std::atan2(m._12, m._11); }

} // namespace

// Finds the speed that would close the gap to the virtual leader within this one step, then moves
// m_fSpeed toward it within the acceleration limits. fElapsed must be above zero, because the gap
// is divided by it.
void CDroneAircraft::AdjustIndependentSpeed(float fElapsed)
{
    const LocalPath& path = m_LocalPath;
    // Route distance gained per unit of local path, since the path may be shorter or longer than
    // the route beside it. A path from 100 to 110 with a length of 8 gives 1.25, so a gap of 5 on
    // the route becomes 4 on the path.
    float k = (path.fEnd - path.fStart) / std::max(path.fLength, kShortestPath);
    if (k <= 0)
        k = 1.0f;
    const float w = static_cast<float>(m_pFlight->GetExactDistance() - m_dRouteDistance) / k;
    const float fWanted = std::clamp(CTerrain::GridToMeters(w / fElapsed), kDroneMinSpeed, kDroneMaxSpeed);
    // A step of 0.1 s takes 30 m/s down to 29.7 or up to 30.1 at most, and stopping at fWanted
    // prevents an overshoot.
    if (fWanted <= m_fSpeed)
        m_fSpeed = std::max(m_fSpeed - kDeceleration * fElapsed, fWanted);
    else
        m_fSpeed = std::min(m_fSpeed + kAcceleration * fElapsed, fWanted);
}

// Advances along the local path, sets the world matrix from it, checks the limits and replans when
// due. The result is 1, or that of BuildLocalPath, which is 0 when no new path can be laid.
int CDroneAircraft::FlyIndependently()
{
    const CFlight& flight = *m_pFlight;
    const float dt = flight.GetLastStep();
    const float t = flight.GetTimerReading();
    if (dt > 0)
        AdjustIndependentSpeed(dt);
    LocalPath& path = m_LocalPath;
    path.fFlown += CTerrain::MetersToGrid(m_fSpeed) * dt;
    const float f = path.fFlown / std::max(path.fLength, kShortestPath);
    // Maps the flown share linearly to a distance of the virtual leader: halfway along a path from
    // 100 to 110 the aircraft counts as being at 105.
    m_dRouteDistance = (1.0f - f) * path.fStart + f * path.fEnd;

    D3DXMATRIX* world = GetWorldMatrix();
    GetLocalPathMatrix(world);
    const float h = Heading(*world);
    // The raw difference jumps by a full turn where atan2 wraps: from 3.1 to -3.1 it is -6.2,
    // which the corrections below turn into about 0.08. Without them the aircraft would bank hard
    // the wrong way.
    float fTurn = h - m_fHeading;
    m_fHeading = h;
    if (fTurn > kPi)
        fTurn -= 2 * kPi;
    if (fTurn < -kPi)
        fTurn += 2 * kPi;
    ApplyBank(dt > 0 ? fTurn / dt * kHeadingChangeToBank : 0.0f);
    const float fDistance = static_cast<float>(m_dRouteDistance);
    MatrixRotateLocalAxes(world, 0, 0, GetClimbAngle(fDistance));
    // Replaces the height that GetLocalPathMatrix blended between two samples with the
    // terrain-following profile, so this has to come after that call.
    world->_43 = GetBufferedAltitude(fDistance);
    // Has to run before CheckIndependentViolations, which compares m_fTurnRadius with the limit.
    MeasureTurnRadius();

    RouteFrames tolerances;
    CWaypoint* w = nullptr;
    float fHeight = 0;
    flight.GetMission()->GetPositionAtDistance(fDistance, nullptr, &fHeight, &w);
    if (w) {
        tolerances.fDistanceTolerance = w->GetDistanceTolerance();
        tolerances.fAltitudeTolerance = w->GetAltitudeTolerance();
        tolerances.fSpacingTolerance = w->GetSpacingTolerance();
    }
    // GetFormationPosition has no offset for the defilade formation, so there the matrix itself is
    // taken further back on the route: index 3 follows three spacings behind the leader, round the
    // same bends.
    D3DXMATRIX slotMatrix = *flight.GetRouteMatrix(1);
    if (flight.GetFormationType() == CWaypoint::kFormationDefilade)
        flight.GetMission()->GetMatrixAtDistance(flight.GetDistance() - m_nIndex * flight.GetFormationSpacing(),
                                                 &slotMatrix);
    CheckIndependentViolations(slotMatrix, fHeight, tolerances, dt);
    LookAheadAltitudeBuffer();
    if (path.fReplanTime < t || path.fFlown / std::max(path.fLength, kShortestPath) > kReplanShare)
        return BuildLocalPath();
    return 1;
}

// Measures the aircraft against its slot in the horizontal plane and rebuilds the flags from zero,
// so a violation lasts no longer than its cause. m_fAccumulatedDeviation is the value that carries
// over from call to call.
void CDroneAircraft::CheckIndependentViolations(const D3DXMATRIX& slotMatrix, float fHeightAboveTerrain,
                                                const RouteFrames& tolerances, float fElapsed)
{
    const CFlight& flight = *m_pFlight;
    const D3DXMATRIX* world = GetWorldMatrix();
    m_nViolationFlags = 0;
    if (CTerrain::GridToMeters(world->_43) > kDroneCeilingMeters)
        m_nViolationFlags |= kViolationAltitude;
    if (m_fTurnRadius < kDroneMinTurnRadius)
        m_nViolationFlags |= kViolationTurnRadius;
    const D3DXVECTOR3 slot =
        GetFormationPosition(&slotMatrix, flight.GetFormationType(), flight.GetFormationSpacing());
    const D3DXVECTOR2 e(world->_41 - slot.x, world->_42 - slot.y);
    // The first two rows of the matrix are the route's forward and sideways axes. Once they have
    // unit length, dot products split the error into its parts: with the axes along x and y, an
    // error of (3, 4) gives a lead of 3 and a lateral offset of 4.
    D3DXVECTOR2 ahead(slotMatrix._11, slotMatrix._12);
    D3DXVECTOR2 side(slotMatrix._21, slotMatrix._22);
    D3DXVec2Normalize(&ahead, &ahead);
    D3DXVec2Normalize(&side, &side);
    m_fLeadLag = D3DXVec2Dot(&e, &ahead);
    if (m_fLeadLag > tolerances.fDistanceTolerance)
        m_nViolationFlags |= kViolationAhead;
    if (m_fLeadLag < -tolerances.fDistanceTolerance)
        m_nViolationFlags |= kViolationBehind;
    m_fLateralOffset = D3DXVec2Dot(&e, &side);
    if (std::fabs(m_fLateralOffset) > tolerances.fSpacingTolerance)
        m_nViolationFlags |= kViolationLane;
    // Sums distance times time: 5 grid units off the slot for 2 seconds add 10.
    m_fAccumulatedDeviation += D3DXVec2Length(&e) * fElapsed;
    const float g = CTerrain::GetElevation(world->_41, world->_42);
    // A height of zero or less means that the leg sets none, as in ExtendAltitudeBuffer, so there
    // is nothing to compare with.
    if (fHeightAboveTerrain > 0 && std::fabs(world->_43 - g - fHeightAboveTerrain) > tolerances.fAltitudeTolerance)
        m_nViolationFlags |= kViolationTerrainFollowing;
}

// Clearing the pointer allows a second call, and the zero count makes GetLocalPathMatrix give the
// identity until new samples exist. The path's distances, length and last projection stay as they
// were.
void CDroneAircraft::FreeLocalPath()
{
    delete[] m_LocalPath.pSamples;
    m_LocalPath.pSamples = nullptr;
    m_LocalPath.nSamples = 0;
}

float CDroneAircraft::GetLocalPathStartDistance(float fProjected) const
{
    const CMission* pMission = m_pFlight->GetMission();
    const CWaypoint* w = pMission->GetWaypointAtDistance(fProjected);
    if (!w)
        return fProjected;
    const float fSpacing = CTerrain::MetersToGrid(w->GetFormationSpacing());
    const int n = pMission->GetAircraftCount();
    // Undoes the slot's offset along the route: the start is a distance of
    // the virtual leader.
    if (w->GetFormationType() == CWaypoint::kFormationArray && n > 0) {
        // The same grid as in GetFormationPosition, and the two must change together. With n = 7,
        // row 0 flies 1.5 spacings ahead of the leader, so the leader's distance is the projection
        // minus 1.5 spacings.
        const int c = static_cast<int>(std::sqrt(static_cast<float>(n)));
        const int rows = (n + c - 1) / c;
        const int row = m_nIndex / c;
        return fProjected + (static_cast<float>(row) - static_cast<float>(rows - 1) / 2.0f) * fSpacing;
    }
    if (w->GetFormationType() == CWaypoint::kFormationFlock)
        return fProjected - std::sqrt(static_cast<float>(n)) * (fSpacing / 2.0f) * m_vFlock.x;
    return fProjected;
}

// Projects the aircraft onto the route, turns the result into a distance of the virtual leader,
// and lays a curve from the present pose to the slot ten seconds of standard speed further on.
// Returns 0 if the projection or the far end falls off the route; the old samples are gone by
// then.
int CDroneAircraft::BuildLocalPath()
{
    FreeLocalPath();
    ReleaseLocalPathBuffer();
    const D3DXMATRIX start = *GetWorldMatrix();
    const float t = m_pFlight->GetTimerReading();
    const CMission* pMission = m_pFlight->GetMission();
    LocalPath& path = m_LocalPath;
    // Where the projection should be by now, carried on at standard speed from the last one. Until
    // one has succeeded there is nothing to carry on from, and -1 is passed.
    const float fHint = path.fLastProjection > 0
                            ? path.fLastProjection + CTerrain::MetersToGrid(CFlight::kStandardSpeed) *
                                                         (t - path.fLastProjectionTime)
                            : -1.0f;
    float fProjected = 0;
    float fCross = 0;
    const int nFlags = pMission->ProjectOntoRoute(start._41, start._42, &fProjected, &fCross, fHint, -1.0f);
    if (nFlags & (CMission::kProjectPastEnd | CMission::kProjectNoRoute))
        return 0;
    // Stored after the check above, so a failed projection does not spoil the next hint.
    path.fLastProjection = fProjected;
    path.fLastProjectionTime = t;

    const float fStart = GetLocalPathStartDistance(fProjected);
    const float fEnd = fStart + 2 * CTerrain::MetersToGrid(CFlight::kStandardSpeed) * kPathSeconds;
    D3DXMATRIX end;
    CWaypoint* w = nullptr;
    if (!pMission->GetMatrixAtDistance(fEnd, &end, nullptr, &w) || !w)
        return 0;
    const D3DXVECTOR3 slot =
        GetFormationPosition(&end, w->GetFormationType(), CTerrain::MetersToGrid(w->GetFormationSpacing()));
    // The end keeps the route's direction, but takes the place of the slot and the altitude of the
    // profile.
    end._41 = slot.x;
    end._42 = slot.y;
    end._43 = GetBufferedAltitude(fEnd);
    path.fStart = fStart;
    path.fEnd = fEnd;
    // The straight horizontal distance between the ends serves as the path's length, and the
    // samples and fFlown are measured against it. It must be set before FillLocalPathSamples,
    // which sizes its array by it.
    const D3DXVECTOR2 run(end._41 - start._41, end._42 - start._42);
    path.fLength = D3DXVec2Length(&run);
    FillLocalPathSamples(start, end);
    // The drawn line follows the new path while it is shown.
    if (s_bShowLocalPath && GetDevice())
        CreateLocalPathBuffer(GetDevice());
    path.fFlown = 0;
    path.fReplanTime += kPathSeconds;
    return 1;
}

// Overwrites pSamples, so the earlier array must have been freed, as BuildLocalPath does first.
void CDroneAircraft::FillLocalPathSamples(const D3DXMATRIX& start, const D3DXMATRIX& end)
{
    LocalPath& path = m_LocalPath;
    // Leaves room for both ends and keeps the steps below one grid unit: a length of 7.5 makes 9
    // samples, 0.9375 apart.
    const int count = static_cast<int>(path.fLength) + 2;
    path.nSamples = count;
    path.pSamples = new PathSample[count];
    path.pSamples[0] = {0, start};
    path.pSamples[count - 1] = {path.fLength, end};
    for (int j = 1; j < count - 1; ++j) {
        const float f = static_cast<float>(j) / static_cast<float>(count - 1);
        PathSample& sample = path.pSamples[j];
        sample.fDistance = f * path.fLength;
        D3DXMatrixIdentity(&sample.matFrame);
        D3DXVECTOR2 point;
        HermiteBetweenMatrices2D(&point, &start, &end, f);
        sample.matFrame._41 = point.x;
        sample.matFrame._42 = point.y;
        sample.matFrame._43 = (1 - f) * start._43 + f * end._43;
    }
    // Needs a second pass, because a heading is taken from the positions of both neighbours and
    // the later one must already be placed. The end samples keep the orientations they came with.
    for (int j = 1; j < count - 1; ++j) {
        const D3DXMATRIX& before = path.pSamples[j - 1].matFrame;
        const D3DXMATRIX& after = path.pSamples[j + 1].matFrame;
        MatrixRotateLocalAxes(&path.pSamples[j].matFrame, std::atan2(after._42 - before._42, after._41 - before._41), 0,
                              0);
    }
}

void CDroneAircraft::GetLocalPathMatrix(D3DXMATRIX* pOut) const
{
    const LocalPath& path = m_LocalPath;
    D3DXMatrixIdentity(pOut);
    if (path.nSamples < 2)
        return;
    const float fLength = std::max(path.fLength, kShortestPath);
    const float fStep = fLength / static_cast<float>(path.nSamples - 1);
    // Staying below 1 keeps j + 1 inside the array: with 9 samples, a fully flown path gives
    // 7.9992, so j is 7 and b is the last sample.
    const float f = std::clamp(path.fFlown / fLength, 0.0f, 0.9999f);
    const int j = static_cast<int>(f * static_cast<float>(path.nSamples - 1));
    const PathSample& a = path.pSamples[j];
    const PathSample& b = path.pSamples[j + 1];
    // The share of the step from a to b. With a length of 7.5 and 9 samples, 3 units flown give j
    // = 3, whose distance is 2.8125, so u is 0.2.
    const float u = (path.fFlown - a.fDistance) / fStep;
    D3DXVECTOR2 point;
    HermiteBetweenMatrices2D(&point, &a.matFrame, &b.matFrame, u);
    MatrixRotateLocalAxes(pOut, InterpolateAngle(Heading(a.matFrame), Heading(b.matFrame), 1 - u), 0, 0);
    pOut->_41 = point.x;
    pOut->_42 = point.y;
    pOut->_43 = (1 - u) * a.matFrame._43 + u * b.matFrame._43;
}
