// What an object offers the collision pass: a sphere in world units for the
// quick test and a box in the object's own frame for the corner test.
#pragma once

#include "platform/math/D3DXMath.h"

struct BOUNDINGVOLUME {
    BOUNDINGVOLUME() : vCenter(0, 0, 0), fRadius(0), vBoxMin(0, 0, 0), vBoxMax(0, 0, 0) {}

    D3DXVECTOR3 vCenter;
    float fRadius;
    D3DXVECTOR3 vBoxMin;
    D3DXVECTOR3 vBoxMax;
};
