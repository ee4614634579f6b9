// What a missile or a round does when it strikes: where a round's line of
// fire ends, the bricks thrown from an object it hit, and the explosion,
// shock wave, fire and smoke a missile leaves on the ground.
#include "aircraft/Missile.h"

#include "app/log/Log.h"
#include "environment/Brick.h"
#include "environment/Explosion.h"
#include "environment/Light.h"
#include "environment/ParticleSystem.h"
#include "environment/Shockwave.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"

#include <algorithm>

namespace {

// How far a missile sinks below the ground before it bursts, and also the greatest depth at which
// the explosion is placed.
constexpr float kBurstDepth = 0.5f;
constexpr float kExplosionSize = 15.0f;
constexpr float kBrickMinSize = 0.1f;
constexpr float kBrickMaxSize = 0.2f;

} // namespace

// A round passes on its first check, whatever its height. A missile needs a hit or enough depth:
// over ground at 20 it bursts once below 19.5. The first test keeps the explosion from happening
// twice.
bool CMissile::ShouldExplode(float fGround) const
{
    if (m_bExploded)
        return false;
    return Position().z < fGround - kBurstDepth || m_bHit || m_bRound;
}

void CMissile::Explode(float fGround)
{
    // This has to come first: it moves the round to its impact point and may set m_bHit, which
    // decides the bricks below. The ground height is read again because the round is now
    // elsewhere.
    if (m_bRound) {
        FindRoundImpact();
        fGround = CTerrain::GetElevation(Position().x, Position().y);
    }
    if (m_bHit)
        ThrowBricks(fGround);
    if (!m_bRound)
        SpawnExplosionEffects(fGround);
    m_bExploded = 1;
    DeleteIfAlive(m_pLight);
    // Step goes on running while the trail fades and uses the light whenever this pointer is set.
    m_pLight = nullptr;
}

void CMissile::FindRoundImpact()
{
    const D3DXVECTOR3 p = Position(), v = *GetVelocity();
    D3DXMATRIX ray;
    D3DXMatrixTranslation(&ray, p.x, p.y, p.z);
    const D3DXVECTOR3 direction = Normalized(v);
    D3DXVECTOR3 q = p;
    if (CGameObject* pStruck = PickObject(&ray, &direction, false)) {
        pStruck->GetReferencePoint(&q);
        m_bHit = 1;
    } else {
        // Along the line of fire until it meets the ground, for a while.
        for (int i = 0; i < kRoundMarchSteps && CTerrain::GetElevation(q.x, q.y) <= q.z; ++i)
            q += v;
        q.z = CTerrain::GetElevation(q.x, q.y);
    }
    SetPosition(q);
    m_bExploded = 1;
}

void CMissile::ThrowBricks(float fGround)
{
    CMeshProperties* apBrick[2] = {CMeshProperties::GetByMeshName("Brick0"), CMeshProperties::GetByMeshName("Brick1")};
    if (!apBrick[0] || !apBrick[1]) {
        LogPrint("ERROR: CMeshProperties::GetByMeshName ( \"Brick[0-1].x\" )");
        return;
    }
    const int n = m_bRound ? kBricksFromRound : kBricksFromMissile;
    const D3DXVECTOR3 heading = Normalized(*GetVelocity());
    // The first half of the bricks use one mesh and the rest the other; an odd count such as 5
    // splits into 2 and 3.
    for (int i = 0; i < n; ++i) {
        D3DXMATRIX m = *GetWorldMatrix();
        m._41 += RandomRange(-1, 1);
        m._42 += RandomRange(-1, 1);
        if (m_bRound) {
            m._43 += RandomRange(0.25f, 0.5f);
        } else {
            m._43 += RandomRange(-0.25f, 0.25f);
            // A missile may already be below the surface. Over ground at 20, one at 19.4 still
            // throws its bricks from 21.
            m._43 = std::max(m._43, fGround + 1);
        }
        const D3DXVECTOR3 velocity = heading * RandomRange(2.5f, 20);
        new CBrick(&m, apBrick[i < n / 2 ? 0 : 1], &velocity, kBrickMinSize, kBrickMaxSize);
    }
}

void CMissile::SpawnExplosionEffects(float fGround)
{
    const D3DXVECTOR3 p = Position();
    const D3DXVECTOR3 burst(p.x, p.y, std::max(p.z, fGround - kBurstDepth));
    new CExplosion(&burst, kExplosionSize);
    D3DXMATRIX ring = *GetWorldMatrix();
    // Kept at least half a unit above the terrain, because the missile's own matrix may lie below
    // it.
    ring._43 = std::max(ring._43, fGround + 0.5f);
    new CShockwave(&ring);
    const D3DXVECTOR3 still(0, 0, 0);
    const D3DXVECTOR3 fire(p.x, p.y, fGround), smoke(p.x, p.y, fGround + 0.5f);
    new CParticleSystem(&fire, &still, 1.0f, "Fire.par");
    new CParticleSystem(&smoke, &still, 1.0f, "Smoke.par");
}
