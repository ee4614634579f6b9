#include "view/GateClearance.h"

#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/objects/GameObject.h"
#include "view/EyeClearance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Lines of sight pass this far over a gate's top.
constexpr float kGateSightClearance = 2.0f;
// A gate risen over keeps counting until every line of sight passes this
// far clear of its posts and banner: a vehicle at rest shakes by far less,
// so where it stops the eye stays where it is.
constexpr float kLetGoMargin = 1.0f;
// A target slower than this waits, as a field on the grid: the eye stands
// exactly as high as the gates ask. Faster, it is under way, and the eye
// rises and comes down at these rates (radians a second): up quickly as a
// gate comes to hide the vehicle, down slowly once it no longer does.
constexpr float kUnderWaySpeed = 3.0f;
constexpr float kGateRiseRate = 2.0f;
constexpr float kSettleRate = 0.5f;
// Lines of sight to a body from this many points either side of its middle,
// closer together than a post is thick.
constexpr int kAcrossSteps = 3;
// The eye rises no steeper than the chase keys can raise it (the sine of
// its elevation): straight above, it would have no bearing to look along.
constexpr float kMaxSlope = 0.98f;
// A gate nearer a point to see than this counts as this near.
constexpr float kNearestGate = 1.0f;
// Halvings of the elevation range in the search for the least rise.
constexpr int kHalvings = 24;

// Points spread along the across direction from lo to hi about the centre,
// closer together than a post is thick, and one on the top.
std::vector<D3DXVECTOR3> AcrossAndTop(const D3DXVECTOR3& centre, const D3DXVECTOR3& across, float lo, float hi,
                                      float top)
{
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i <= 2 * kAcrossSteps; ++i)
        points.push_back(centre + across * (lo + (hi - lo) * float(i) / (2 * kAcrossSteps)));
    points.push_back(D3DXVECTOR3(centre.x, centre.y, top));
    return points;
}

// The body as the eye sees it: its box's corners, placed by the target's
// world matrix, spread across the line of sight; a target without a box
// stands in with its sphere.
std::vector<D3DXVECTOR3> BodyPoints(const BOUNDINGVOLUME& body, const D3DXMATRIX& world, const D3DXVECTOR3& across)
{
    if (body.vBoxMax == body.vBoxMin)
        return AcrossAndTop(body.vCenter, across, -body.fRadius, body.fRadius, body.vCenter.z + body.fRadius);
    D3DXVECTOR3 corners[8];
    D3DXVECTOR3 centre(0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 local(i & 1 ? body.vBoxMax.x : body.vBoxMin.x, i & 2 ? body.vBoxMax.y : body.vBoxMin.y,
                                i & 4 ? body.vBoxMax.z : body.vBoxMin.z);
        D3DXVec3TransformCoord(&corners[i], &local, &world);
        centre += corners[i] / 8;
    }
    float lo = FLT_MAX, hi = -FLT_MAX, top = -FLT_MAX;
    for (const D3DXVECTOR3& corner : corners) {
        const D3DXVECTOR3 off = corner - centre;
        lo = std::min(lo, D3DXVec3Dot(&off, &across));
        hi = std::max(hi, D3DXVec3Dot(&off, &across));
        top = std::max(top, corner.z);
    }
    return AcrossAndTop(centre, across, lo, hi, top);
}

bool AnyLineMeets(CWaypoint* pGate, const std::vector<D3DXVECTOR3>& seen, const D3DXVECTOR3& eye, float fMargin)
{
    return std::any_of(seen.begin(), seen.end(),
                       [&](const D3DXVECTOR3& point) { return pGate->GateMeets(point, eye, fMargin); });
}

// A gate as the rise sees it: the line between its post tops, seen from
// above, and its top's height.
struct GateLine {
    float ax, ay, bx, by;
    float top;
};

float GroundDistance(float px, float py, const GateLine& gate)
{
    const float dx = gate.bx - gate.ax, dy = gate.by - gate.ay;
    const float lengthSq = dx * dx + dy * dy;
    const float t = lengthSq > 0 ? std::clamp(((px - gate.ax) * dx + (py - gate.ay) * dy) / lengthSq, 0.0f, 1.0f) : 0;
    return std::hypot(px - gate.ax - t * dx, py - gate.ay - t * dy);
}

// Whether the line from the point to the eye passes over the gate: either
// the eye stands nearer the point, seen from above, than any part of the
// gate, or the line is over the gate's top, with room, all the way from
// where it could first reach the gate to the eye. A straight line is lowest
// at one of those two ends.
bool PassesOver(const D3DXVECTOR3& point, const D3DXVECTOR3& eye, const GateLine& gate)
{
    const float reach = std::hypot(eye.x - point.x, eye.y - point.y);
    const float nearest = std::max(GroundDistance(point.x, point.y, gate), kNearestGate);
    if (reach <= nearest)
        return true;
    const float over = gate.top + kGateSightClearance;
    return eye.z >= over && point.z + (eye.z - point.z) * nearest / reach >= over;
}

bool AllPassOver(const std::vector<D3DXVECTOR3>& seen, const D3DXVECTOR3& eye, const std::vector<GateLine>& gates)
{
    for (const GateLine& gate : gates)
        for (const D3DXVECTOR3& point : seen)
            if (!PassesOver(point, eye, gate))
                return false;
    return true;
}

// The eye about the look point: its distance, level bearing (a unit
// vector) and elevation (radians).
struct Sight {
    D3DXVECTOR3 look;
    D3DXVECTOR3 bearing;
    float d;
    float elevation;
};

D3DXVECTOR3 EyeAt(const Sight& sight, float elevation)
{
    return sight.look + sight.bearing * (sight.d * std::cos(elevation)) +
           D3DXVECTOR3(0, 0, sight.d * std::sin(elevation));
}

template <typename Visit> void ForEachGate(Visit visit)
{
    for (CMission* pMission = CMission::GetFirstMission(); pMission; pMission = pMission->GetNext())
        for (CWaypoint* pGate = pMission->GetFirstWaypoint(); pGate; pGate = pGate->GetNext())
            visit(pGate);
}

// The gates the lines from the eye meet, or came within the let-go margin
// of when they counted the frame before; pCounted is updated.
std::vector<GateLine> CountedGates(const std::vector<D3DXVECTOR3>& seen, const D3DXVECTOR3& eye,
                                   gateclearance::RisenOver* pCounted)
{
    std::vector<const CWaypoint*> counted;
    std::vector<GateLine> gates;
    ForEachGate([&](CWaypoint* pGate) {
        const bool bWasRisen =
            std::find(pCounted->gates.begin(), pCounted->gates.end(), pGate) != pCounted->gates.end();
        if (!AnyLineMeets(pGate, seen, eye, bWasRisen ? kLetGoMargin : 0))
            return;
        counted.push_back(pGate);
        D3DXVECTOR3 tops[2];
        pGate->GetPostTops(tops);
        gates.push_back({tops[0].x, tops[0].y, tops[1].x, tops[1].y, std::max(tops[0].z, tops[1].z)});
    });
    pCounted->gates = counted;
    return gates;
}

// The least elevation, up to the steepest, whose lines pass over the gates.
float LeastClearElevation(const Sight& sight, const std::vector<D3DXVECTOR3>& seen,
                          const std::vector<GateLine>& gates, float steepest)
{
    if (AllPassOver(seen, EyeAt(sight, sight.elevation), gates))
        return sight.elevation;
    // Each line passes over once the eye is high enough, and stays over
    // higher up: the least elevation that clears them all is found by
    // halving, and moves as little as the vehicle does.
    float low = sight.elevation, high = steepest;
    if (!AllPassOver(seen, EyeAt(sight, high), gates))
        return high;
    for (int i = 0; i < kHalvings; ++i) {
        const float mid = (low + high) / 2;
        (AllPassOver(seen, EyeAt(sight, mid), gates) ? high : low) = mid;
    }
    return high;
}

bool NearAnyGate(const std::vector<D3DXVECTOR3>& seen, const D3DXVECTOR3& eye)
{
    bool bNear = false;
    ForEachGate([&](CWaypoint* pGate) { bNear = bNear || AnyLineMeets(pGate, seen, eye, kLetGoMargin); });
    return bNear;
}

// The rise under way: towards the one asked for at a bounded rate, and down
// only where the lines keep clear of every gate, so that a descent never
// passes back through a banner it rose over.
float FollowRise(const Sight& sight, const std::vector<D3DXVECTOR3>& seen, float before, float asked, float dt)
{
    if (asked >= before)
        return std::min(asked, before + kGateRiseRate * dt);
    const float lower = std::max(asked, before - kSettleRate * dt);
    return NearAnyGate(seen, EyeAt(sight, sight.elevation + lower)) ? before : lower;
}

} // namespace

namespace gateclearance {

std::vector<D3DXVECTOR3> PointsToSee(CGameObject* pTarget, const D3DXVECTOR3& look, const D3DXVECTOR3& eye)
{
    std::vector<D3DXVECTOR3> seen{look};
    BOUNDINGVOLUME body;
    if (!eyeclearance::BodyOf(pTarget, &body))
        return seen;
    D3DXVECTOR3 across(look.y - eye.y, eye.x - look.x, 0);
    const float length = D3DXVec3Length(&across);
    if (length > 0)
        across /= length;
    const std::vector<D3DXVECTOR3> points = BodyPoints(body, *pTarget->GetWorldMatrix(), across);
    seen.insert(seen.end(), points.begin(), points.end());
    return seen;
}

D3DXVECTOR3 OverTheGates(const D3DXVECTOR3& look, const D3DXVECTOR3& eye, const std::vector<D3DXVECTOR3>& seen,
                         float fSpeed, float fElapsed, RisenOver* pRisenOver)
{
    const std::vector<GateLine> gates = CountedGates(seen, eye, pRisenOver);
    const D3DXVECTOR3 away = eye - look;
    const float d = D3DXVec3Length(&away);
    D3DXVECTOR3 bearing(away.x, away.y, 0);
    const float level = D3DXVec3Length(&bearing);
    const float steepest = std::asin(kMaxSlope);
    const float from = d > 0 ? std::asin(std::clamp(away.z / d, -1.0f, 1.0f)) : steepest;
    if (level <= 0 || from >= steepest) {
        pRisenOver->fRise = 0;
        return eye;
    }
    const Sight sight{look, bearing / level, d, from};
    const float asked = LeastClearElevation(sight, seen, gates, steepest) - from;
    // Waiting, the eye stands where the gates ask at once, so a vehicle at
    // rest gives a still view.
    float rise = asked;
    if (fSpeed > kUnderWaySpeed)
        rise = FollowRise(sight, seen, pRisenOver->fRise, asked, fElapsed);
    rise = std::min(rise, steepest - from);
    pRisenOver->fRise = rise;
    return rise > 0 ? EyeAt(sight, from + rise) : eye;
}

} // namespace gateclearance
