// A vehicle on a race course: the bot driver's control law, the gates (posts
// as obstacles, passing, laps, the gate flash and chime), the race progress
// the standings sort by, and the response to hitting another moving object.
#include "vehicles/Vehicle.h"

#include "app/audio/Sound.h"
#include "environment/ParticleSystem.h"
#include "mission/Mission.h"
#include "mission/RouteSample.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/objects/CollisionInfo.h"
#include "terrain/Terrain.h"
#include "vehicles/GateEffect.h"
#include "vehicles/NetworkRole.h"
#include "vehicles/Player.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Posts stand this far either side of a gate's centre; a vehicle passes a
// gate within the same distance of it.
constexpr float kGateHalfWidth = 10.5f;
// Airborne vehicles higher than this above the ground fly over gates.
constexpr float kGateClearance = 25.0f;
// A post this close outside the body's box still touches it. A post hit
// pushes the body back just far enough that the post stands at that reach,
// and a touching post takes the speed toward it on every step: a vehicle
// pressed against a post by a slope rests there. Pushed clear of the post
// instead, it rolled back across the gap onto the post, again and again, and
// never came to rest; a post left inside the body would hold it.
constexpr float kPostReach = 0.01f;
// A vehicle meeting a post slower than this (left against it on a slope)
// rests on it without the crash's dirt, sound and message on every step.
constexpr float kRestingContactSpeed = 0.5f;
// A body axis whose level part is shorter than this (the body on its nose or
// its side) cannot push the body off the post along the ground.
constexpr float kLeastLevelAxis = 0.1f;
constexpr float kGateFlashSize = 1.0f;
constexpr float kGateFlashGrowth = 25.0f;
constexpr float kGateFlashDecay = 40.0f;
constexpr const char* kCollisionEffect = "Collision.par";

D3DXVECTOR2 Row2(const D3DXMATRIX& m, int r) { return D3DXVECTOR2(m.m[r][0], m.m[r][1]); }
D3DXVECTOR3 Position(const D3DXMATRIX& m) { return MatrixRow(m, 3); }

D3DXVECTOR3 NormalizedOrZero(const D3DXVECTOR3& v)
{
    D3DXVECTOR3 out(0, 0, 0);
    if (D3DXVec3Length(&v) > 0)
        D3DXVec3Normalize(&out, &v);
    return out;
}

float Distance2(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR2 d(b.x - a.x, b.y - a.y);
    return D3DXVec2Length(&d);
}

D3DXVECTOR2 Normalized2(const D3DXVECTOR2& v)
{
    const float f = D3DXVec2Length(&v);
    return f > 0 ? v / f : D3DXVECTOR2(0, 0);
}

float WrapAngle(float a)
{
    while (a > kPi)
        a -= kTwoPi;
    while (a < -kPi)
        a += kTwoPi;
    return a;
}

// The visible waypoint after pGate, wrapping; the search ends because it
// starts from a visible gate (or returns null after one full round).
CWaypoint* FollowingGate(CMission* pCourse, CWaypoint* pGate)
{
    CWaypoint* p = pGate;
    do {
        p = p->GetNext() ? p->GetNext() : pCourse->GetFirstWaypoint();
        if (p->IsVisible())
            return p;
    } while (p != pGate);
    return nullptr;
}

// The visible waypoint before pGate; the last visible one for the first.
CWaypoint* GateBefore(CMission* pCourse, CWaypoint* pGate)
{
    CWaypoint* pBefore = nullptr;
    CWaypoint* pLast = nullptr;
    for (CWaypoint* p = pCourse->GetFirstWaypoint(); p; p = p->GetNext()) {
        if (!p->IsVisible())
            continue;
        if (p == pGate && pBefore)
            return pBefore;
        pBefore = p;
        pLast = p;
    }
    return pLast == pGate ? nullptr : pLast;
}

void FlashGate(CWaypoint* pGate)
{
    D3DXMATRIX frame = *pGate->GetWorldMatrix();
    frame._43 -= CTerrain::MetersToGrid(pGate->GetMetersAboveTerrain());
    new CGateEffect(&frame, kGateFlashSize, kGateFlashGrowth, kGateFlashDecay);
}

// The way round what held a driver heading along u from P: half or fully
// aside of u, where the ground a few lengths ahead rises least. Held on a
// slope too steep to climb from rest, the driver takes a run along easier
// ground; held by a post or a truck on level ground, it goes past it.
D3DXVECTOR2 WayRound(const D3DXVECTOR3& P, const D3DXVECTOR2& u)
{
    constexpr float kLookAhead = 10.0f;
    const float fHere = CTerrain::GetElevation(P.x, P.y);
    D3DXVECTOR2 best = u;
    float fLeastRise = 0;
    bool bFound = false;
    for (const float fAngle : {kPi / 4, -kPi / 4, kPi / 2, -kPi / 2}) {
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        const D3DXVECTOR2 way(u.x * c - u.y * s, u.x * s + u.y * c);
        const float fRise = CTerrain::GetElevation(P.x + way.x * kLookAhead, P.y + way.y * kLookAhead) - fHere;
        if (!bFound || fRise < fLeastRise) {
            best = way;
            fLeastRise = fRise;
            bFound = true;
        }
    }
    return best;
}

} // namespace

// The driver looks again at every step of a long frame, as a quick frame
// lets it: steering held for a whole slow frame carried the vehicle far past
// its line, out of a gate's opening and head-on into a post, where full
// throttle pressed it for good.
void CVehicle::DriveBot()
{
    StepInSlices([this] {
        float t = 0, s = 0, l = 0;
        bool bReverse = false;
        ComputeBotControls(&t, &s, &l, &bReverse);
        DrivingStep(t, s, l, bReverse);
        return true;
    });
}

void CVehicle::ComputeBotControls(float* pThrottle, float* pSteer, float* pLean, bool* pReverse)
{
    CMission* pCourse = m_pRaceCourse;
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 P = Position(M);
    WAYPOINTAHEAD around{nullptr, nullptr, nullptr};
    if (pCourse && pCourse->FindWaypointAhead(&P, m_pCurrentWaypoint, &around)) {
        m_pCurrentWaypoint = around.pWaypoint;
        m_vTargetPoint = ComputeBotTarget(P, around);
    }
    float t = 0, s = 0, l = 0;
    bool bReverse = false;
    // Getting nowhere (held against a post, a truck or a slope too steep for
    // it), the driver backs away with the wheels turned the other way, which
    // swings its nose round toward the target, and then heads off to the side
    // for a run on easier ground. One perched on others, its wheels off the
    // ground, is put back too.
    const CBotRecovery::Action action = JudgeProgress(P);
    if (action == CBotRecovery::Action::kPutBack) {
        PutBackOnCourse();
    } else if (!m_bAirborne) {
        // Full throttle, never the brake, steering at the target.
        const D3DXVECTOR2 u = Normalized2(D3DXVECTOR2(m_vTargetPoint.x - P.x, m_vTargetPoint.y - P.y));
        s = SteerToward(u, nullptr);
        t = 1;
        if (action == CBotRecovery::Action::kBackAway) {
            bReverse = true;
            s = s >= 0 ? -1.0f : 1.0f;
            m_vWayRound = WayRound(P, u);
        } else if (action == CBotRecovery::Action::kSteerRound) {
            s = SteerToward(m_vWayRound, nullptr);
        }
    } else {
        // In the air steer rolls and lean pitches: level out before landing.
        const D3DXVECTOR3 U = MatrixRow(M, 2);
        const D3DXVECTOR3& w = *GetAngularVelocity();
        const D3DXVECTOR3 L = NormalizedOrZero(D3DXVECTOR3(M._21, M._22, 0));
        s = std::clamp(-D3DXVec3Dot(&L, &U) * 12 + 2 * w.x, -1.0f, 1.0f);
        const float fLevel = std::sqrt(M._11 * M._11 + M._12 * M._12);
        const D3DXVECTOR3 F = NormalizedOrZero(D3DXVECTOR3(M._11, M._12, fLevel / 6));
        l = std::clamp(-D3DXVec3Dot(&F, &U) * 12 + 2 * w.y, -1.0f, 1.0f);
    }
    *pThrottle = t;
    *pSteer = s;
    *pLean = l;
    if (pReverse)
        *pReverse = bReverse;
}

CBotRecovery::Action CVehicle::JudgeProgress(const D3DXVECTOR3& P)
{
    CWaypoint* pRacingFor = WaypointRacedFor();
    const D3DXVECTOR3 W = pRacingFor ? Position(*pRacingFor->GetWorldMatrix()) : P;
    float fTurning = 0;
    SteerToward(Normalized2(D3DXVECTOR2(m_vTargetPoint.x - P.x, m_vTargetPoint.y - P.y)), &fTurning);
    const CBotRecovery::Standing now{pRacingFor, Distance2(P, W), D3DXVec3Length(GetVelocity()), std::fabs(fTurning)};
    return m_botRecovery.Update(now, GetElapsedTime());
}

// The steer that turns the vehicle's heading toward the level direction u,
// in proportion to the angle between them (given through pAngle when asked
// for) and fully beyond SteeringAngle.
float CVehicle::SteerToward(const D3DXVECTOR2& u, float* pAngle)
{
    const D3DXVECTOR2 h = Normalized2(Row2(*GetWorldMatrix(), 0));
    const float fAngle = WrapAngle(std::atan2(u.y, u.x) - std::atan2(h.y, h.x));
    if (pAngle)
        *pAngle = fAngle;
    const float fMaxSteer = m_pDynamics->SteeringAngle;
    return fMaxSteer > 0 ? std::clamp(fAngle / fMaxSteer, -1.0f, 1.0f) : (fAngle > 0 ? 1.0f : -1.0f);
}

// Backing away and steering round did not free the driver (a post at the
// foot of a slope it cannot climb in reverse, a gate passed beside it): it
// is put back at rest at the gate it passed last, facing the gate it races
// for.
void CVehicle::PutBackOnCourse()
{
    CMission* pCourse = CMission::GetCurrentMission();
    CWaypoint* pLast = pCourse && m_pNextGate ? GateBefore(pCourse, m_pNextGate) : nullptr;
    if (!pLast)
        return;
    const D3DXVECTOR2 from = Row2(*pLast->GetWorldMatrix(), 3);
    const D3DXVECTOR2 heading = Normalized2(Row2(*m_pNextGate->GetWorldMatrix(), 3) - from);
    D3DXMATRIX frame;
    D3DXMatrixIdentity(&frame);
    frame._11 = heading.x, frame._12 = heading.y;
    frame._21 = -heading.y, frame._22 = heading.x;
    frame._41 = from.x, frame._42 = from.y;
    PlaceAtRest(frame);
    ++m_nPutBacks;
    m_pCurrentWaypoint = m_pNextGate;
    m_vLastPosition = from;
}

// The next gate, or a hidden waypoint on the way to it that the driver
// heads for: it gets somewhere by coming nearer that. A waypoint ahead that
// lies past the next gate does not count: the driver went past the gate
// beside it and must come back to it.
CWaypoint* CVehicle::WaypointRacedFor() const
{
    CWaypoint* pAhead = m_pCurrentWaypoint;
    if (!m_pNextGate || !m_pRaceCourse)
        return pAhead;
    // The first visible waypoint from the one ahead on; a course of hidden
    // waypoints alone ends the search where it began.
    CWaypoint* p = pAhead;
    while (p && !p->IsVisible()) {
        p = p->GetNext() ? p->GetNext() : m_pRaceCourse->GetFirstWaypoint();
        if (p == pAhead)
            break;
    }
    return p == m_pNextGate ? pAhead : m_pNextGate;
}

D3DXVECTOR3 CVehicle::ComputeBotTarget(const D3DXVECTOR3& P, const WAYPOINTAHEAD& around)
{
    const D3DXVECTOR3 ahead = Position(*around.pWaypoint->GetWorldMatrix());
    if (around.pWaypoint->IsVisible() || !around.pPrevious || !around.pNext)
        return ahead;
    // At a hidden waypoint the target slides on toward the next one as the
    // vehicle closes in, so the bot cuts the corner smoothly.
    const D3DXVECTOR3 previous = Position(*around.pPrevious->GetWorldMatrix());
    const D3DXVECTOR3 next = Position(*around.pNext->GetWorldMatrix());
    const D3DXVECTOR3 toPrevious = P - previous;
    const D3DXVECTOR3 toAhead = ahead - P;
    const float d1 = D3DXVec3Length(&toPrevious);
    const float d2 = D3DXVec3Length(&toAhead);
    const float c = d1 + d2 > 0 ? d1 / (d1 + d2) : 0.0f;
    return ahead * (1 - c) + next * c;
}

void CVehicle::UpdateCourseGates()
{
    CMission* pCourse = CMission::GetCurrentMission();
    if (!pCourse || GetNetworkRole() == kNetworkClient)
        return;
    UpdateBoundingSphere(false);
    const D3DXVECTOR3 C = *GetWorldCenter();
    bool bHit = false;
    PostContact contact{};
    const bool bFlyingOver = m_bAirborne && C.z - CTerrain::GetElevation(C.x, C.y) > kGateClearance;
    if (!bFlyingOver) {
        for (CWaypoint* W = pCourse->GetFirstWaypoint(); W; W = W->GetNext()) {
            if (!W->IsVisible())
                continue;
            // A vehicle that scrapes a post of the gate it is crossing still
            // passes it: the last position moves on past the line below, so
            // a crossing not counted now would never count.
            bHit = HitGatePost(W, C, &contact);
            const bool bPassed = W == m_pNextGate && PassGate(pCourse, W, C);
            if (bHit || bPassed)
                break;
        }
    }
    m_vLastPosition = D3DXVECTOR2(C.x, C.y);
    if (bHit)
        BounceOffPost(contact);
}

bool CVehicle::HitGatePost(CWaypoint* pGate, const D3DXVECTOR3& C, PostContact* pContact)
{
    const D3DXMATRIX& G = *pGate->GetWorldMatrix();
    const D3DXVECTOR2 Gp(G._41, G._42);
    const D3DXVECTOR2 offset = Gp - D3DXVECTOR2(C.x, C.y);
    if (D3DXVec2Length(&offset) >= GetRadius() + kGateHalfWidth)
        return false;
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 half = PostReachHalves();
    const D3DXVECTOR2 across = Row2(G, 1);
    const D3DXVECTOR3 r0 = NormalizedOrZero(MatrixRow(M, 0));
    const D3DXVECTOR3 r1 = NormalizedOrZero(MatrixRow(M, 1));
    const D3DXVECTOR3 r2 = NormalizedOrZero(MatrixRow(M, 2));
    for (float side : {1.0f, -1.0f}) {
        const D3DXVECTOR2 xy = Gp + side * kGateHalfWidth * across;
        const D3DXVECTOR3 post(xy.x, xy.y, C.z);
        const D3DXVECTOR3 d = post - C;
        if (std::fabs(D3DXVec3Dot(&d, &r0)) < half.x && std::fabs(D3DXVec3Dot(&d, &r1)) < half.y &&
            std::fabs(D3DXVec3Dot(&d, &r2)) < half.z) {
            *pContact = MeasurePostContact(post, C);
            return true;
        }
    }
    return false;
}

// The post leaves the body through the face that a line from the body's
// middle to the post crosses: the front or back for a post ahead or behind,
// a side for one beside it. The body moves along the ground, so the way out
// is measured as a level move.
CVehicle::PostContact CVehicle::MeasurePostContact(const D3DXVECTOR3& post, const D3DXVECTOR3& C)
{
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 half = PostReachHalves();
    const D3DXVECTOR3 d = post - C;
    const float halves[2] = {half.x, half.y};
    float along[2] = {};
    D3DXVECTOR3 level[2];
    float fLevel[2] = {};
    for (int axis = 0; axis < 2; ++axis) {
        const D3DXVECTOR3 r = NormalizedOrZero(MatrixRow(M, axis));
        along[axis] = D3DXVec3Dot(&d, &r);
        const D3DXVECTOR3 face = along[axis] >= 0 ? r : -r;
        level[axis] = D3DXVECTOR3(face.x, face.y, 0);
        fLevel[axis] = D3DXVec3Length(&level[axis]);
    }
    int axis = std::fabs(along[0]) * halves[1] >= std::fabs(along[1]) * halves[0] ? 0 : 1;
    if (fLevel[axis] < kLeastLevelAxis)
        axis = 1 - axis;
    if (fLevel[axis] < kLeastLevelAxis) {
        // On its nose or its side: straight away from the post, as far as the
        // body is long.
        return PostContact{post, NormalizedOrZero(D3DXVECTOR3(d.x, d.y, 0)), 2 * std::max(half.x, half.y)};
    }
    return PostContact{post, level[axis] / fLevel[axis], (halves[axis] - std::fabs(along[axis])) / fLevel[axis]};
}

// The box's half sizes, its level ones grown by the reach of a touch.
D3DXVECTOR3 CVehicle::PostReachHalves() const
{
    return GetBoundingBoxSize() * 0.5f + D3DXVECTOR3(kPostReach, kPostReach, 0);
}

bool CVehicle::PassGate(CMission* pCourse, CWaypoint* pGate, const D3DXVECTOR3& C)
{
    const D3DXMATRIX& G = *pGate->GetWorldMatrix();
    const D3DXVECTOR2 Gp(G._41, G._42);
    const D3DXVECTOR2 centre(C.x, C.y);
    const D3DXVECTOR2 offset = centre - Gp;
    if (D3DXVec2Length(&offset) >= kGateHalfWidth)
        return false;
    const D3DXVECTOR2 through = Row2(G, 0);
    const D3DXVECTOR2 fromBefore = m_vLastPosition - Gp;
    const float fBefore = D3DXVec2Dot(&fromBefore, &through);
    const float fAfter = D3DXVec2Dot(&offset, &through);
    if (!(fBefore <= 0 && fAfter >= 0))
        return false;
    if (pGate == pCourse->GetFirstWaypoint()) {
        ++m_nLapCount;
        SendGatesPassed(this);
    }
    FlashGate(pGate);
    m_pNextGate = FollowingGate(pCourse, pGate);
    SendNextGate(this);
    const bool bHeardHere = (!m_pOwner && !m_pRaceCourse) ||
                            (m_pOwner && (m_pOwner->GetFlags() & CPlayer::kFlagLocal));
    if (bHeardHere && m_pSound[4])
        m_pSound[4]->Play(1.0f, 0.0f, 0);
    return true;
}

void CVehicle::BounceOffPost(const PostContact& contact)
{
    const D3DXVECTOR3& k = contact.toward;
    D3DXMATRIX& M = *GetWorldMatrix();
    M._41 -= contact.fDepth * k.x;
    M._42 -= contact.fDepth * k.y;
    D3DXVECTOR3& V = *GetVelocity();
    const D3DXVECTOR3 V0 = V;
    const D3DXVECTOR3 heading = NormalizedOrZero(D3DXVECTOR3(V0.x, V0.y, 0));
    const float dp = D3DXVec3Dot(&k, &heading);
    // The post takes the speed toward it: a head-on hit stops the vehicle, a
    // grazing one slides on along the post, and one driving away keeps its
    // speed. The speed along the ground only: a bounce on the springs is no
    // speed toward the post.
    const float fToward = D3DXVec3Dot(&V0, &k);
    if (fToward > 0)
        V -= fToward * k;
    UpdateBoundingSphere(true);
    if (std::fabs(fToward) <= kRestingContactSpeed)
        return;
    const D3DXVECTOR3& X = contact.post;
    const D3DXVECTOR3 at(X.x, X.y, M._43);
    new CParticleSystem(&at, &V0, 1.0f, kCollisionEffect);
    if (this == GetPlayerVehicle(true) && m_pDynamics->ForwardSpeed > 0 &&
        D3DXVec3Length(&V0) / m_pDynamics->ForwardSpeed > 0.5f && dp > 0.85f)
        SwingCamera(V0);
    PlayCollisionSound(1.0f);
    SendCollision(this, 1.0f, &X);
}

void CVehicle::SwingCamera(const D3DXVECTOR3& V)
{
    if (CCamera* pCamera = CCamera::GetCurrentCamera())
        pCamera->BeginImpactSwing(V.x, V.y, V.z);
}

void CVehicle::ResetGateProgress()
{
    m_nLapCount = 0;
    m_nPutBacks = 0;
    m_vLastPosition = D3DXVECTOR2(GetWorldMatrix()->_41, GetWorldMatrix()->_42);
    m_pNextGate = nullptr;
    CMission* pCourse = CMission::GetCurrentMission();
    CWaypoint* pFirst = pCourse ? pCourse->GetFirstWaypoint() : nullptr;
    for (CWaypoint* p = pFirst ? pFirst->GetNext() : nullptr; p; p = p->GetNext()) {
        if (p->IsVisible()) {
            m_pNextGate = p;
            return;
        }
    }
}

float CVehicle::GetRaceProgress()
{
    CMission* pCourse = CMission::GetCurrentMission();
    if (!pCourse)
        return 0.0f;
    const float fLaps = float(m_nLapCount);
    // Without a next gate, or on a course with no length, only laps count.
    const float Lc = pCourse->GetLength();
    CWaypoint* n = m_pNextGate;
    CWaypoint* p = n ? GateBefore(pCourse, n) : nullptr;
    if (!n || !p || !(Lc > 0))
        return fLaps;
    const float dp = p->GetDistance();
    float dn = n->GetDistance();
    if (dn < dp)
        dn += Lc;
    const D3DXVECTOR3 P = Position(*GetWorldMatrix());
    const D3DXVECTOR3 toP = P - Position(*p->GetWorldMatrix());
    const D3DXVECTOR3 toN = P - Position(*n->GetWorldMatrix());
    const float a = D3DXVec3Length(&toP);
    const float b = D3DXVec3Length(&toN);
    const float t = a + b > 0 ? a / (a + b) : 0.0f;
    return fLaps + (dn * t + dp * (1 - t)) / Lc;
}

void CVehicle::OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn)
{
    CMeshObject::OnCollision(pOther, pOwn);
    const D3DXMATRIX& M = *GetWorldMatrix();
    const D3DXVECTOR3 P = Position(M);
    const D3DXVECTOR3 O = Position(*pOther->GetWorldMatrix());
    const D3DXVECTOR3& V = *GetVelocity();
    const D3DXVECTOR3 n = NormalizedOrZero(O - P);
    const D3DXVECTOR3 rv = V - *pOther->GetVelocity();
    const float w = std::fabs(D3DXVec3Dot(&rv, &n));
    const DRIVINGDYNAMICS& dd = *m_pDynamics;
    const float fPush = w * GetElapsedTime() * 3 * dd.CollisionDisplacementReaction + 0.5f;

    pOwn->matWorld = M;
    const D3DXVECTOR3 moved = P - n * (fPush / 2);
    pOwn->matWorld._41 = moved.x, pOwn->matWorld._42 = moved.y, pOwn->matWorld._43 = moved.z;
    pOwn->vVelocity = V - rv * dd.CollisionVelocityReaction * 2;
    // The lever arm runs from this vehicle to the other object, so the spin
    // does not depend on where the scene lies from the origin.
    const D3DXVECTOR3 arm = O - P;
    const float ax = arm.x * M._11 + arm.y * M._12;
    const float ay = arm.x * M._21 + arm.y * M._22;
    pOwn->vAngularVelocity = *GetAngularVelocity();
    pOwn->vAngularVelocity.z -= (rv.x * ay - rv.y * ax) * dd.CollisionVelocityReaction * 0.002f;

    // Two vehicles meet twice in the collision pass; one of them makes the
    // effects.
    if (pOther->GetType() == OBJTYPE_VEHICLE && !(this < pOther))
        return;
    const D3DXVECTOR3 mid = (P + O) * 0.5f;
    new CParticleSystem(&mid, &V, 1.0f, kCollisionEffect);
    if (this == GetPlayerVehicle(true) && dd.ForwardSpeed > 0 && D3DXVec3Length(&V) / dd.ForwardSpeed > 0.5f)
        SwingCamera(V);
    PlayCollisionSound(1.0f);
    SendCollision(this, 1.0f, &mid);
}

void CVehicle::PlayCollisionSound(float fVolume)
{
    CSound* pSound = m_pSound[3];
    CCamera* pCamera = CCamera::GetMainCamera();
    if (!pSound || !pCamera || pSound->IsPlaying())
        return;
    float fHeard = 0, fPan = 0;
    if (CSound::ComputeVolumePan(GetWorldMatrix(), pCamera->GetWorldMatrix(), &fHeard, &fPan))
        pSound->Play(fHeard * fVolume, fPan, 0);
}
