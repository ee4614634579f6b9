/*
 * Copies the matrix and both velocities out of pObject, which must not be null.
 */
#include "scene/objects/CollisionInfo.h"

#include "scene/objects/GameObject.h"

COLLISIONINFO::COLLISIONINFO(CGameObject* pObject)
    : dwFlags(0),
      matWorld(*pObject->GetWorldMatrix()),
      vVelocity(*pObject->GetVelocity()),
      vAngularVelocity(*pObject->GetAngularVelocity())
{
}
