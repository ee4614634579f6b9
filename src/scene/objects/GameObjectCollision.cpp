// The collision pass over the moving list: a sphere test, then a box-corner
// test both ways.
#include "scene/objects/GameObject.h"

namespace {

// The corner of the box picked by the three bits, i outermost; a set bit
// takes the minimum.
D3DXVECTOR3 BoxCorner(const BOUNDINGVOLUME& volume, int i, int j, int k)
{
    return D3DXVECTOR3(i ? volume.vBoxMin.x : volume.vBoxMax.x, j ? volume.vBoxMin.y : volume.vBoxMax.y,
                       k ? volume.vBoxMin.z : volume.vBoxMax.z);
}

// Whether a corner of one box, placed by its world matrix, lies in the other
// box. The offset is projected on the other's axis rows as they stand, so a
// scaled matrix scales the test too.
bool CornerInBox(const D3DXVECTOR3& corner, const D3DXMATRIX& cornerWorld, const D3DXMATRIX& boxWorld,
                 const BOUNDINGVOLUME& box)
{
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &corner, &cornerWorld);
    const D3DXVECTOR3 offset(p.x - boxWorld._41, p.y - boxWorld._42, p.z - boxWorld._43);
    const float x = offset.x * boxWorld._11 + offset.y * boxWorld._12 + offset.z * boxWorld._13;
    const float y = offset.x * boxWorld._21 + offset.y * boxWorld._22 + offset.z * boxWorld._23;
    const float z = offset.x * boxWorld._31 + offset.y * boxWorld._32 + offset.z * boxWorld._33;
    return x >= box.vBoxMin.x && x <= box.vBoxMax.x && y >= box.vBoxMin.y && y <= box.vBoxMax.y &&
           z >= box.vBoxMin.z && z <= box.vBoxMax.z;
}

bool BoxesTouch(const BOUNDINGVOLUME& a, const D3DXMATRIX& aWorld, const BOUNDINGVOLUME& b,
                const D3DXMATRIX& bWorld)
{
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) {
                if (CornerInBox(BoxCorner(a, i, j, k), aWorld, bWorld, b))
                    return true;
                if (CornerInBox(BoxCorner(b, i, j, k), bWorld, aWorld, a))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

void CGameObject::CollideAll()
{
    CGameObject* pObject = s_pMovingHead;
    while (pObject) {
        CGameObject* pNext = pObject->m_pNextMoving;
        if (D3DXVec3Length(&pObject->m_vVelocity) > 0) {
            if (CGameObject* pOther = pObject->FindCollision())
                HandleCollision(pObject, pOther, pNext);
        }
        pObject = pNext;
    }
}

void CGameObject::HandleCollision(CGameObject* pObject, CGameObject* pOther, CGameObject*& pNext)
{
    const bool bOtherReceives = (pOther->m_dwCollisionFlags & kReceivesCollisions) != 0;
    COLLISIONINFO own(pObject);
    COLLISIONINFO other(pOther);
    pObject->OnCollision(pOther, &own);
    if (bOtherReceives)
        pOther->OnCollision(pObject, &other);
    pObject->ApplyCollision(&own);
    if (!bOtherReceives)
        return;
    // The other object may delete itself, and it may be the one the walk
    // goes on with.
    CGameObject* pAfterNext = pNext ? pNext->m_pNextMoving : nullptr;
    if (pOther->ApplyCollision(&other) && pOther == pNext)
        pNext = pAfterNext;
}

CGameObject* CGameObject::FindCollision()
{
    BOUNDINGVOLUME own;
    if (!GetBoundingVolume(&own))
        return nullptr;
    for (CGameObject* pOther = s_pMovingHead; pOther; pOther = pOther->m_pNextMoving) {
        BOUNDINGVOLUME other;
        if (pOther == this || !pOther->GetBoundingVolume(&other))
            continue;
        D3DXVECTOR3 between = own.vCenter - other.vCenter;
        // Spheres that merely touch do not collide.
        if (D3DXVec3Length(&between) >= own.fRadius + other.fRadius)
            continue;
        if (BoxesTouch(own, m_matWorld, other, pOther->m_matWorld))
            return pOther;
    }
    return nullptr;
}
