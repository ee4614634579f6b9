// What stands between the current camera's eye and the driven vehicle it
// follows. Dirt and dust thrown up behind a vehicle fly toward the chase
// camera that trails it, and a cloud of them before the vehicle hides the
// vehicle the player steers: such a cloud is left undrawn while it stands
// there. Its sprites overlap a hundred deep, so a fainter cloud would
// still hide the vehicle.
#pragma once

#include "platform/math/D3DXMath.h"

namespace targetsight {

// True when the ball (centre, radius) lies nearer the eye than the followed
// vehicle's middle and covers part of the vehicle's outline in the view;
// false when the current camera follows no driven vehicle.
bool HidesTheTarget(const D3DXVECTOR3& centre, float radius);

} // namespace targetsight
