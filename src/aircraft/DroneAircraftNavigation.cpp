// GPS fixes, position reports, the turn radius and the uncertainty
// ellipsoids.
#include "aircraft/DroneAircraft.h"

#include "aircraft/DroneAircraftLimits.h"
#include "aircraft/Flight.h"
#include "aircraft/PositionReport.h"
#include "aircraft/PositionSample.h"
#include "mission/Mission.h"
#include "mission/RFSource.h"
#include "platform/math/Pi.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// The turn radius, in metres, when there is nothing to measure it from.
constexpr float kUnmeasuredTurnRadius = 1000000.0f;
// The chance that a due GPS fix arrives.
constexpr float kFixChance = 0.9f;
// A report's radii grow this much per second of age, before turbulence.
constexpr float kReportGrowth = 0.1f;
// The own radii grow this much per second, before turbulence and INS error.
constexpr float kFixGrowth = 0.05f;
// Seconds between ellipsoid refreshes, before the speed multiplier.
constexpr float kEllipsoidPeriod = 0.0166f;
constexpr float kIndependentLeaderRadius = 0.2f;
// Flight-time seconds that must have passed since m_fBiddingStartTime before a broadcast starts
// bidding.
constexpr float kBiddingPeriod = 10.0f;

D3DXVECTOR3 Grow(const D3DXVECTOR3& radii, float r) { return radii + D3DXVECTOR3(r, r, r); }

void SetTranslation(D3DXMATRIX* m, const D3DXVECTOR3& p)
{
    m->_41 = p.x;
    m->_42 = p.y;
    m->_43 = p.z;
}

float Largest(const D3DXVECTOR3& v) { return std::max({v.x, v.y, v.z}); }

// How far an ellipsoid reaches along a direction, after turning the
// direction into the ellipsoid's frame.
float ExtentToward(const D3DXVECTOR3& direction, const D3DXMATRIX& orientation, const D3DXVECTOR3& radii)
{
    D3DXVECTOR3 d;
    D3DXVec3TransformNormal(&d, &direction, &orientation);
    D3DXVec3Normalize(&d, &d);
    const D3DXVECTOR3 scaled(d.x * radii.x, d.y * radii.y, d.z * radii.z);
    return D3DXVec3Length(&scaled);
}

} // namespace

// Without a flight there is no clock, and the time stands at 0.
float CDroneAircraft::GetFlightTime() const { return m_pFlight ? m_pFlight->GetTimerReading() : 0.0f; }

// The hazard flags are shared by all aircraft, the failure flags are this aircraft's own, and the
// jamming sources are asked about its present place.
bool CDroneAircraft::CanTakeFix() const
{
    return !(s_nHazardFlags & kHazardGpsJamming) && !(m_nFailureFlags & kFailureGps) &&
           !CRFSource::IsGpsJammed(World());
}

// Tested at both ends of a report: a sender that fails it sends nothing, and a receiver that fails
// it is passed over.
bool CDroneAircraft::CanUseLink() const
{
    return !(m_nFailureFlags & kFailureCom) && !CRFSource::IsComJammed(World());
}

void CDroneAircraft::TakeGpsFix(float t)
{
    const D3DXMATRIX* world = GetWorldMatrix();
    auto* fix = new CPositionSample(this, t);
    // The true position is stored without any error added; the uncertainty of the fix lies in its
    // radii alone.
    fix->vPosition = MatrixPosition(*world);
    fix->vHeading = D3DXVECTOR3(world->_11, world->_12, world->_13);
    fix->fSpeed = CTerrain::MetersToGrid(m_fSpeed);
    // Scales all three radii: a turbulence of 0.5 and an INS factor of 2 give 3, so the radius
    // along the flight falls between 3 and 4.5.
    const float e = (1.0f + s_fTurbulenceIntensity) * m_fInsErrorFactor;
    const float along = RandomRange(1.0f, 1.5f);
    const float side = RandomRange(0.5f, 1.0f);
    const float up = RandomRange(1.0f, 2.0f);
    fix->vRadii = D3DXVECTOR3(along, side, up) * e;
}

// Takes fixes before broadcasts, so a report sent in this call can rest on the newest fix, and
// handles the ellipsoids last. bForced refreshes the ellipsoids at once and leaves their schedule
// alone.
void CDroneAircraft::UpdateNavigation(bool bForced)
{
    const float t = GetFlightTime();
    if (m_fNextGpsTime <= t) {
        // Adding the period, rather than starting again from t, keeps the average rate: after a
        // long step the missed turns are caught up one per call.
        m_fNextGpsTime += kDroneGpsPeriod;
        // Pruned whether or not a fix comes, so a jammed aircraft's trail
        // empties after its lifetime and it stops broadcasting.
        CPositionSample::PruneTrail(this, t);
        if (CanTakeFix() && RandomRange(0.0f, 1.0f) <= kFixChance)
            TakeGpsFix(t);
    }
    if (m_fNextBroadcastTime <= t) {
        BroadcastPositionReport();
        m_fNextBroadcastTime += kDroneBroadcastPeriod;
    }
    if (m_fNextEllipsoidTime < t || bForced) {
        RefreshOwnEllipsoid(t);
        RefreshLeaderEllipsoid(t);
        if (!bForced) {
            const float fPeriod = (m_pFlight ? m_pFlight->GetSpeedMultiplier() : 1.0f) * kEllipsoidPeriod;
            // With four aircraft, index 2 and a speed multiplier of 1, the second refresh comes
            // 0.0083 s after the first, and later ones 0.0166 s apart.
            const int n = m_pFlight ? m_pFlight->GetMission()->GetAircraftCount() : 1;
            // The first refresh is staggered, so the aircraft spread out.
            m_fNextEllipsoidTime = m_fNextEllipsoidTime > 0 || n <= 0
                                       ? t + fPeriod
                                       : t + fPeriod * static_cast<float>(m_nIndex) / static_cast<float>(n);
        }
    }
    // The ellipsoids are resized on the schedule above but moved on each call, so they follow the
    // aircraft smoothly between refreshes.
    if (s_bShowVirtualLeaderEllipsoids && m_pLeaderEllipsoid)
        PlaceLeaderEllipsoid(t);
    if (s_bShowAircraftEllipsoids && m_pOwnEllipsoid)
        PlaceOwnEllipsoid(t);
}

// The growth is per second of flight time: a turbulence of 1 and an INS factor of 2 give 0.2.
bool CDroneAircraft::GetUncertaintyRadii(D3DXVECTOR3* pRadii) const
{
    const float fGrowth = (1.0f + s_fTurbulenceIntensity) * m_fInsErrorFactor * kFixGrowth;
    return CPositionSample::GetUncertaintyRadii(pRadii, this, fGrowth, GetFlightTime());
}

void CDroneAircraft::MeasureTurnRadius()
{
    m_fTurnRadius = kUnmeasuredTurnRadius;
    const CPositionSample* a = m_Trail.pNewest;
    const CPositionSample* b = a ? a->GetOlder() : nullptr;
    if (!b)
        return;
    const float hA = std::atan2(a->vHeading.y, a->vHeading.x);
    const float hB = std::atan2(b->vHeading.y, b->vHeading.x);
    // cos(pi/2 - x) equals sin(x). The absolute value covers left and right turns, and also a
    // heading difference that is off by a full turn, which merely flips the sign of the sine.
    const float s = std::fabs(std::cos(kHalfPi - (hA - hB) / 2.0f));
    // Straight flight has no circle. The huge default then stays, so it does not count as too
    // tight a turn.
    if (s <= 0)
        return;
    const D3DXVECTOR2 chord(a->vPosition.x - b->vPosition.x, a->vPosition.y - b->vPosition.y);
    m_fTurnRadius = CTerrain::GridToMeters(D3DXVec2Length(&chord) / 2.0f / s);
}

// Sends the predicted position and the grown radii, not the true place. If the link, the radii or
// the prediction fails, the method ends before the bidding step as well.
void CDroneAircraft::BroadcastPositionReport()
{
    const float t = GetFlightTime();
    D3DXVECTOR3 radii, position, velocity;
    if (!CanUseLink() || !GetUncertaintyRadii(&radii) ||
        !CPositionSample::PredictPositionAndVelocity(&position, &velocity, this, t))
        return;
    // Route units per second. Without a local path (formation flight) the
    // route and the path are one, and the rate is the speed itself.
    const float fSpeed = D3DXVec3Length(&velocity);
    // Turns speed along the local path into route distance per second: a path from 100 to 110 with
    // a length of 8, flown at 2 units per second, gives 2.5.
    const float fRate = m_LocalPath.fLength > 0
                            ? (m_LocalPath.fEnd - m_LocalPath.fStart) * fSpeed / m_LocalPath.fLength
                            : fSpeed;
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft) {
        if (p == this || !p->CanUseLink())
            continue;
        // Drawn anew for each receiver, so one report may reach some aircraft and miss others. At
        // a jamming level of 0.3 about seven in ten get through.
        if (RandomRange(0.0f, 1.0f) > s_fComJammingLevel)
            p->ReceivePositionReport(this, p->GetFlightTime(), &position, &velocity, &radii, m_dRouteDistance,
                                     fRate);
    }
    if (m_pFlight && m_pFlight->GetBiddingMode() != CFlight::kBiddingNone &&
        m_fBiddingStartTime + kBiddingPeriod < t)
        StartBiddingInFlight(1);
}

void CDroneAircraft::ReceivePositionReport(const CDroneAircraft* pSender, float fTime, const D3DXVECTOR3* pPosition,
                                           const D3DXVECTOR3* pVelocity, const D3DXVECTOR3* pRadii,
                                           double dRouteDistance, float fRate)
{
    if (pSender == this)
        return;
    // Looked up by the sender's serial number, so a new report overwrites the last one from the
    // same aircraft.
    CPositionReport* report = CPositionReport::Find(this, pSender->m_nSerialNumber, true);
    // This is the receiver's flight time, as the sender passes it in. The age of a report is later
    // taken from the holder's clock, so both ends of that difference must come from the same one.
    report->fTime = fTime;
    report->nSenderFlightSerial = pSender->m_pFlight ? pSender->m_pFlight->GetSerialNumber() : -1;
    report->vPosition = *pPosition;
    report->vVelocity = *pVelocity;
    report->vRadii = *pRadii;
    report->dRouteDistance = dRouteDistance;
    report->fDistanceRate = fRate;
}

// Places this aircraft where pHolder would expect it: at the last reported position, carried on in
// a straight line. False means that pHolder has no report of it, and pOut is then untouched.
bool CDroneAircraft::GetReportedMatrix(D3DXMATRIX* pOut, const CDroneAircraft* pHolder) const
{
    const CPositionReport* report = CPositionReport::Find(pHolder, m_nSerialNumber);
    if (!report)
        return false;
    const float age = pHolder->GetFlightTime() - report->fTime;
    D3DXMatrixIdentity(pOut);
    // Just the heading is taken from the velocity, so the matrix is level even when the aircraft
    // climbs.
    MatrixRotateLocalAxes(pOut, std::atan2(report->vVelocity.y, report->vVelocity.x), 0, 0);
    SetTranslation(pOut, report->vPosition + report->vVelocity * age);
    return true;
}

// Falls back on the true pose, levelled, when the trail allows no prediction, so the caller gets a
// matrix either way.
void CDroneAircraft::GetPredictedMatrix(D3DXMATRIX* pOut) const
{
    if (!CPositionSample::PredictMatrix(pOut, this, GetFlightTime()))
        MatrixLevelFromMatrix(pOut, World());
}

// Judges by what this aircraft can know: its own prediction and the reports it holds. An aircraft
// without a report is not considered, and without an own prediction the answer is false, which
// therefore does not prove that the way is free.
bool CDroneAircraft::IsCollisionPossible() const
{
    const float t = GetFlightTime();
    D3DXVECTOR3 own;
    D3DXMATRIX ownMatrix;
    if (!GetUncertaintyRadii(&own) || !CPositionSample::PredictMatrix(&ownMatrix, this, t))
        return false;
    const D3DXVECTOR3 ownPosition = MatrixPosition(ownMatrix);
    for (const CPositionReport* report = m_Reports.pFirst; report; report = report->GetNext()) {
        const float age = t - report->fTime;
        // A report grows less certain with age: 4 s at a turbulence of 0.5 add 0.6 to each radius.
        const D3DXVECTOR3 other = Grow(report->vRadii, age * (1.0f + s_fTurbulenceIntensity) * kReportGrowth);
        D3DXMATRIX otherMatrix;
        D3DXMatrixIdentity(&otherMatrix);
        MatrixRotateLocalAxes(&otherMatrix, std::atan2(report->vVelocity.y, report->vVelocity.x), 0, 0);
        const D3DXVECTOR3 otherPosition = report->vPosition + report->vVelocity * age;
        const D3DXVECTOR3 between = otherPosition - ownPosition;
        const float d = D3DXVec3Length(&between);
        // A cheap first test that takes the largest radii as spheres: where these cannot touch,
        // the ellipsoids inside them cannot either. Largest radii of 2 and 3 rule out contact at a
        // distance of 6.
        if (d > Largest(own) + Largest(other))
            continue;
        const D3DXVECTOR3 back = -between;
        if (d < ExtentToward(between, ownMatrix, own) + ExtentToward(back, otherMatrix, other))
            return true;
    }
    return false;
}

// Shows the uncertainty as the selected aircraft sees it: from this aircraft's own trail if it is
// selected or none is, otherwise from the report that the selected one holds. Without that
// knowledge the ellipsoid keeps its last size.
void CDroneAircraft::RefreshOwnEllipsoid(float t)
{
    if (!s_bShowAircraftEllipsoids || !m_Trail.pNewest)
        return;
    D3DXVECTOR3 radii;
    if (!s_pSelectedAircraft || s_pSelectedAircraft == this) {
        if (!GetUncertaintyRadii(&radii))
            return;
    } else {
        const CPositionReport* report = CPositionReport::Find(s_pSelectedAircraft, m_nSerialNumber);
        if (!report)
            return;
        const float age = s_pSelectedAircraft->GetFlightTime() - report->fTime;
        radii = Grow(report->vRadii, age * (1.0f + s_fTurbulenceIntensity) * kReportGrowth);
    }
    if (!m_pOwnEllipsoid) {
        m_pOwnEllipsoid = new CEllipsoid(nullptr, radii, CEllipsoid::kKindVolume, nullptr);
        return;
    }
    m_pOwnEllipsoid->SetRadii(&radii);
    m_pOwnEllipsoid->SetEnabled(1);
    (void)t;
}

// In independent flight the marker has a fixed radius. In formation its size reflects how well
// this aircraft knows the group, from its own radii and those in its reports.
void CDroneAircraft::RefreshLeaderEllipsoid(float t)
{
    if (!s_bShowVirtualLeaderEllipsoids || !m_pFlight)
        return;
    if (m_pFlight->GetIndependent()) {
        if (!m_pLeaderEllipsoid) {
            m_pLeaderEllipsoid = new CEllipsoid(kIndependentLeaderRadius, CEllipsoid::kKindAircraft, this);
            return;
        }
        m_pLeaderEllipsoid->SetRadius(kIndependentLeaderRadius);
        m_pLeaderEllipsoid->SetEnabled(1);
        return;
    }
    D3DXVECTOR3 sum(0, 0, 0);
    int m = GetUncertaintyRadii(&sum) ? 1 : 0;
    const float fGrowth = (1.0f + s_fTurbulenceIntensity + m_fInsErrorFactor) * kReportGrowth;
    for (const CPositionReport* report = m_Reports.pFirst; report; report = report->GetNext(), ++m)
        sum += Grow(report->vRadii, (t - report->fTime) * fGrowth);
    // With neither own radii nor reports there is nothing to average, and the division below would
    // be by zero.
    if (m == 0)
        return;
    // A third of the mean: three sets with radii of 3 sum to 9 on each axis, and 9 / 9 gives 1.
    const D3DXVECTOR3 radii = sum / (3.0f * static_cast<float>(m));
    if (!m_pLeaderEllipsoid) {
        m_pLeaderEllipsoid = new CEllipsoid(radii, CEllipsoid::kKindAircraft, nullptr);
        return;
    }
    m_pLeaderEllipsoid->SetRadii(&radii);
    m_pLeaderEllipsoid->SetEnabled(1);
}

// Expects m_pLeaderEllipsoid to exist, which UpdateNavigation checks before the call.
void CDroneAircraft::PlaceLeaderEllipsoid(float t)
{
    if (!m_pFlight)
        return;
    D3DXMATRIX* matrix = m_pLeaderEllipsoid->GetWorldMatrix();
    D3DXVECTOR3 radii;
    m_pLeaderEllipsoid->GetRadii(&radii);
    if (!m_pFlight->GetIndependent()) {
        *matrix = *m_pFlight->GetRouteMatrix(1);
        // The square of half the mean radius, so the wobble grows faster than the ellipsoid: radii
        // of 2 give 1, radii of 4 give 4.
        const float k = std::pow((radii.x + radii.y + radii.z) / 6.0f, 2.0f);
        const D3DXVECTOR3 wobble(std::sin(m_vPhase.x) * m_vAmplitude.x, std::sin(m_vPhase.y) * m_vAmplitude.y,
                                 std::sin(m_vPhase.z) * m_vAmplitude.z / 3.0f);
        SetTranslation(matrix, MatrixPosition(*matrix) + wobble * k);
        return;
    }
    // Seen from another selected aircraft, the distance comes from its report, carried on at the
    // reported rate: 100 with a rate of 2.5 is 110 after 4 s. With no report the true distance
    // stays in use.
    double dDistance = m_dRouteDistance;
    if (s_pSelectedAircraft && s_pSelectedAircraft != this)
        if (const CPositionReport* report = CPositionReport::Find(s_pSelectedAircraft, m_nSerialNumber))
            dDistance = (s_pSelectedAircraft->GetFlightTime() - report->fTime) * report->fDistanceRate +
                        report->dRouteDistance;
    m_pFlight->GetMission()->GetMatrixAtDistance(static_cast<float>(dDistance), matrix);
    // Raises the selected aircraft's own marker by its vertical radius, so it rests on the route
    // point instead of being centred there.
    if (s_pSelectedAircraft == this)
        matrix->_43 += radii.z;
    (void)t;
}

// Uses the same point of view as RefreshOwnEllipsoid. When neither a prediction nor a report is to
// be had, the ellipsoid stays where it was last placed.
void CDroneAircraft::PlaceOwnEllipsoid(float t)
{
    D3DXMATRIX placed;
    const bool bPlaced = !s_pSelectedAircraft || s_pSelectedAircraft == this
                             ? CPositionSample::PredictMatrix(&placed, this, t)
                             : GetReportedMatrix(&placed, s_pSelectedAircraft);
    if (bPlaced)
        *m_pOwnEllipsoid->GetWorldMatrix() = placed;
}

void CDroneAircraft::DeleteEllipsoids()
{
    // The scene's clean-up may have deleted them before the aircraft.
    if (CEllipsoid::IsLive(m_pOwnEllipsoid))
        delete m_pOwnEllipsoid;
    if (CEllipsoid::IsLive(m_pLeaderEllipsoid))
        delete m_pLeaderEllipsoid;
    // The null pointers keep UpdateNavigation from placing deleted ellipsoids, and let a later
    // refresh create new ones.
    m_pOwnEllipsoid = m_pLeaderEllipsoid = nullptr;
}
