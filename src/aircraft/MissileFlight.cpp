// The missile's step: flight under thrust and drag, wobble and spin,
// homing, the trail's rings, and the impact when it meets the ground or
// something it hit.
#include "aircraft/Missile.h"

#include "environment/Light.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/BoundingVolume.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWobbleRate = 5.0f;
// A ring is due after this long even when the missile has barely moved.
constexpr float kRingInterval = 0.1f;
// Enough for a missile at full speed in one step.
constexpr int kMaxContactStrides = 256;

} // namespace

// Thrust, homing and drag act once a step: in one step of a slow frame at
// full thrust the drag would take the whole speed, and the missile would
// turn toward its target only after flying far past it. So the flight runs
// in short steps, from the launch on for a missile that another mover fired
// inside the last frame; the burst and the fading trail take the frame
// whole.
void CMissile::FrameMove()
{
    bool bDeleted = false;
    if (m_bExploded || m_bRound || m_bHit)
        Step(&bDeleted);
    else
        StepInSlices([this, &bDeleted] { return Step(&bDeleted); }, m_fSteppedUntil);
    if (!bDeleted)
        m_fSteppedUntil = GetTime();
}

// One step of the flight, the impact and the end of the trail. False once
// the missile has stopped flying for the rest of the frame: it touched
// something (the collision pass will find it there), it exploded, or it is
// gone (and *pbDeleted is set).
bool CMissile::Step(bool* pbDeleted)
{
    const float t = GetTime(), dt = GetElapsedTime();
    const D3DXVECTOR3 stepStart = Position();
    // A missile that struck something bursts where it struck, not a step on.
    const bool bFlying = !m_bExploded && !m_bRound && !m_bHit;
    if (bFlying)
        SetPosition(Position() + *GetVelocity() * dt);
    if (m_pLight)
        SetMatrixPosition(m_pLight->GetWorldMatrix(), Position());
    bool bTouched = false;
    if (bFlying) {
        Fly(t, dt);
        bTouched = StopAtFirstContact(stepStart);
    }
    const D3DXVECTOR3 p = Position();
    const float fGround = CTerrain::GetElevation(p.x, p.y);
    if (ShouldExplode(fGround))
        Explode(fGround);
    if (m_bExploded && t - m_fLastRingTime > m_Physics.VoxelLifespan) {
        *pbDeleted = true;
        delete this;
        return false;
    }
    return bFlying && !bTouched && !m_bExploded;
}

// A missile covers many times its own length in a step, and the collision
// pass looks only at where each frame ends: a small target between two ends
// would never be struck. So the step is walked in strides of half the
// missile's radius, and the missile stays at the first place it touches
// something, where the collision pass then finds the hit. True when it
// touched something.
bool CMissile::StopAtFirstContact(const D3DXVECTOR3& from)
{
    BOUNDINGVOLUME own;
    if (!GetBoundingVolume(&own) || !(own.fRadius > 0))
        return false;
    const D3DXVECTOR3 to = Position();
    const D3DXVECTOR3 path = to - from;
    const float strides = std::ceil(D3DXVec3Length(&path) / (own.fRadius * 0.5f));
    const int n = std::max(1, int(std::min(strides, float(kMaxContactStrides))));
    for (int i = 1; i <= n; ++i) {
        SetPosition(from + path * (float(i) / float(n)));
        UpdateBoundingSphere(true);
        if (FindCollision())
            return true;
    }
    return false;
}

void CMissile::Fly(float t, float dt)
{
    if (m_Physics.InitialFuel >= 0)
        Wobble(t, dt);
    const D3DXVECTOR3 p = Position();
    const D3DXVECTOR3 moved = p - m_vLastRingPosition;
    const bool bRingDue = D3DXVec3Length(&moved) > m_Physics.VoxelSpacing || t - m_fLastRingTime > kRingInterval;
    if (bRingDue && m_nVertexCount + 6 < kMaxTrailVertices && m_Physics.InitialFuel > 0) {
        AppendRing(t);
        m_fLastRingTime = t;
        m_vLastRingPosition = p;
    }
    D3DXMATRIX& m = *GetWorldMatrix();
    MatrixRotateLocalAxes(&m, 0, dt * m_fSpinRate, 0);
    // Nose along the velocity; the third axis is kept, so the spin shows.
    const D3DXVECTOR3 forward = Normalized(*GetVelocity());
    const D3DXVECTOR3 third(m._31, m._32, m._33);
    D3DXVECTOR3 side;
    D3DXVec3Cross(&side, &third, &forward);
    side = Normalized(side);
    m._11 = forward.x, m._12 = forward.y, m._13 = forward.z;
    m._21 = side.x, m._22 = side.y, m._23 = side.z;
    m_Physics.InitialFuel -= dt;
    Steer();
    ApplyThrustGravityAndDrag(dt);
}

void CMissile::Wobble(float t, float dt)
{
    const float w = std::sin((t - m_fSpinPhase) * kWobbleRate);
    D3DXVECTOR3 p = Position();
    p.x += w * RandomRange(1, 3) * dt;
    p.y += w * RandomRange(1, 3) * dt;
    p.z += w * RandomRange(1, 3) * dt;
    SetPosition(p);
}

void CMissile::Steer()
{
    if (!m_pTarget || !IsAlive(m_pTarget) || m_Physics.InitialFuel <= 0)
        return;
    const D3DXMATRIX& target = *m_pTarget->GetWorldMatrix();
    D3DXVECTOR3 aim(target._41, target._42, target._43);
    auto* pMesh = m_pTarget->GetType() == OBJTYPE_MESHOBJECT ? dynamic_cast<CMeshObject*>(m_pTarget) : nullptr;
    D3DXVECTOR3 frame;
    if (pMesh && pMesh->GetFramePosition("Target", &frame))
        D3DXVec3TransformCoord(&aim, &frame, &target);
    const D3DXVECTOR3 d = Normalized(aim - Position());
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 third(m._31, m._32, m._33);
    // No push along the missile's own third axis: it cannot turn that way.
    m_vThrust = d * m_Physics.Acceleration * (1 - std::fabs(D3DXVec3Dot(&d, &third)));
}

void CMissile::ApplyThrustGravityAndDrag(float dt)
{
    D3DXVECTOR3& v = *GetVelocity();
    if (m_Physics.InitialFuel <= 0) {
        m_vThrust = D3DXVECTOR3(0, 0, 0);
        v.z -= dt * m_Physics.Gravity;
    }
    v += m_vThrust * dt;
    const float f = std::clamp(m_Physics.Friction * D3DXVec3LengthSq(&v) * dt, 0.0f, 1.0f);
    v *= 1 - f;
}
