// Where a camera that looks at a target may put its eye: never inside the
// target's body, nor so near that the body spills out of the picture.
// Inside it the camera sees the body's inner faces culled away, a wheel
// from within and the ground under the vehicle instead of the vehicle; too
// near, the vehicle's side fills the whole view. The chase modes and the
// impact swing keep their eye out this way.
#pragma once

#include "platform/math/D3DXMath.h"
#include "scene/objects/BoundingVolume.h"

class CGameObject;

namespace eyeclearance {

// The bounding sphere of a driven target (a vehicle or the wheelchair);
// false for any other target, or without one.
bool BodyOf(CGameObject* pTarget, BOUNDINGVOLUME* pBody);
// How near the look point the eye may come: any point this far from it lies
// outside the body's sphere, with room for the near plane, and from there a
// picture of this field of view (radians, the narrower way) aimed at the
// look point holds the whole sphere.
float NearestReach(const BOUNDINGVOLUME& body, const D3DXVECTOR3& look, float fFieldOfView);
// The eye moved away from the look point along its own line until it is
// at least reach from it.
D3DXVECTOR3 AtLeastThisFar(const D3DXVECTOR3& eye, const D3DXVECTOR3& look, float reach);
// An eye that the ground pushed up into the body, raised straight up onto
// the body's upper side: higher, so still above the ground.
D3DXVECTOR3 OverTheBody(const BOUNDINGVOLUME& body, D3DXVECTOR3 eye);

} // namespace eyeclearance
