// One side of a collision: a snapshot of the object's motion taken before
// either side reacts, so the reactions do not see each other's changes.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

class CGameObject;

struct COLLISIONINFO {
    // Set by OnCollision to ask for a reaction (a detonation, a destroyed
    // hideout) in ApplyCollision.
    static constexpr DWORD kReact = 0x1;

    explicit COLLISIONINFO(CGameObject* pObject);

    DWORD dwFlags;
    D3DXMATRIX matWorld;
    D3DXVECTOR3 vVelocity;
    D3DXVECTOR3 vAngularVelocity;
};
