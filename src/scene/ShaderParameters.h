// The parameters every drawing class binds before it draws with a shader:
// so far the choice of the placed lights that light an object, which the
// binding sends as its additional lights.
#pragma once

#include "platform/math/D3DXMath.h"

class CGameObject;

constexpr int kMaxAdditionalLights = 16;

// One additional light as the effects take it.
struct ADDITIONALLIGHT {
    D3DXVECTOR4 vPosition;  // w unused
    D3DXVECTOR4 vColor;     // the colour's bytes from the lowest up, / 255; w 0
    D3DXVECTOR4 vDirection; // spotlights: the light's z axis; others (0, 0, -1, 0)
    float fRange;
    float fAngle; // spotlights: cos(cone angle / 2); others 0
    int nFalloffType;
};

// Fills lights with the first placed lights, in list order, that light an
// object at the world matrix's position with the bounding radius, at most
// kMaxAdditionalLights; returns their number. A street given as owner
// decides by its own test.
int SelectAdditionalLights(const D3DXMATRIX* pWorld, float fRadius, CGameObject* pOwner,
                           ADDITIONALLIGHT lights[kMaxAdditionalLights]);
