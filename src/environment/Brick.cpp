#include "environment/Brick.h"

#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cfloat>

namespace {

// A brick this close above the ground touches it.
constexpr float kContact = 0.05f;
constexpr float kRestSpeed = 1.0f;

// Turned around and damped: up at most kMaxBounce.
float Rebound(float fVertical)
{
    return std::min(-fVertical / RandomRange(2.5f, 3.0f), CBrick::kMaxBounce);
}

} // namespace

CBrick* CBrick::s_pFirst = nullptr;
CBrick* CBrick::s_pLast = nullptr;
int CBrick::s_nCount = 0;

CBrick::CBrick(const D3DXMATRIX* pWorld, CMeshProperties* pMesh, const D3DXVECTOR3* pVelocity, float fMinSize,
               float fMaxSize)
    : CMeshObject(pWorld, pMesh)
{
    m_pPrevBrick = s_pLast;
    (s_pLast ? s_pLast->m_pNextBrick : s_pFirst) = this;
    s_pLast = this;
    ++s_nCount;
    // The oldest makes room, never the newest.
    if (s_nCount >= kMaxBricks && s_pFirst != this)
        delete s_pFirst;
    *GetWorldMatrix() = *pWorld;
    *GetVelocity() = *pVelocity;
    m_vKick = D3DXVECTOR3(RandomRange(-5, 5), RandomRange(-5, 5), RandomRange(2, 4));
    const float k = GetBoundingBoxSize().z;
    if (k > 0) {
        const float s = 2 * RandomRange(fMinSize / k, fMaxSize / k);
        D3DXMATRIX* w = GetWorldMatrix();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                w->m[row][col] *= s;
    }
    *GetAngularVelocity() = D3DXVECTOR3(RandomRange(-10, 10), RandomRange(-10, 10), RandomRange(-10, 10));
}

CBrick::~CBrick()
{
    (m_pPrevBrick ? m_pPrevBrick->m_pNextBrick : s_pFirst) = m_pNextBrick;
    (m_pNextBrick ? m_pNextBrick->m_pPrevBrick : s_pLast) = m_pPrevBrick;
    --s_nCount;
}

// A brick comes to rest only when a step after a bounce ends slow; in one
// step of a slow frame gravity alone makes it fast again, and it would
// bounce on for ever.
void CBrick::FrameMove()
{
    StepInSlices([this] { return Step(); });
}

// False once the brick has faded and deleted itself.
bool CBrick::Step()
{
    const float now = GetTime();
    const float dt = GetElapsedTime();
    D3DXMATRIX* w = GetWorldMatrix();
    D3DXVECTOR3& v = *GetVelocity();
    w->_41 += (v.x + m_vKick.x) * dt;
    w->_42 += (v.y + m_vKick.y) * dt;
    w->_43 += (v.z + m_vKick.z) * dt;
    const float fGround = CTerrain::GetElevation(w->_41, w->_42);
    if (fGround + kContact >= w->_43)
        Bounce(fGround);
    const D3DXVECTOR3& spin = *GetAngularVelocity();
    MatrixRotateWorldAxes(w, spin.x * dt, spin.y * dt, spin.z * dt);
    v.z -= kGravity * dt;
    if (D3DXVec3Length(&v) <= kRestSpeed && m_bBounced && !m_bResting) {
        m_bResting = true;
        m_fRestTime = now;
    }
    if (!m_bResting)
        return true;
    const float fOpacity = std::max(1 - (now - m_fRestTime) / kFadeSeconds, 0.0f);
    SetOpacity(fOpacity);
    if (fOpacity > 0)
        return true;
    delete this;
    return false;
}

void CBrick::Bounce(float fGround)
{
    m_bBounced = true;
    *GetAngularVelocity() /= RandomRange(1.5f, 2.25f);
    D3DXVECTOR3& v = *GetVelocity();
    v.x /= RandomRange(1.25f, 1.75f);
    v.y /= RandomRange(1.25f, 1.75f);
    m_vKick.x /= RandomRange(1.25f, 1.75f);
    m_vKick.y /= RandomRange(1.25f, 1.75f);
    v.z = Rebound(v.z);
    m_vKick.z = Rebound(m_vKick.z);
    GetWorldMatrix()->_43 = fGround + kContact;
}

void CBrick::OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn)
{
    if (pOther->GetType() == OBJTYPE_BRICK)
        pOwn->dwFlags |= COLLISIONINFO::kReact;
}

float CBrick::Pick(const D3DXMATRIX*, const D3DXVECTOR3*) { return FLT_MAX; }
