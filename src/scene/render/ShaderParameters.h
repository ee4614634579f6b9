// The parameters every drawing class binds before it draws with a shader:
// its transforms, the scene light, the eye point, its material lit by the
// scene's intensities, distance fog and the placed lights near it. One set
// of names serves the shared effects and the constant tables of assembled
// shaders alike; a name a shader does not declare is skipped.
#pragma once

#include "platform/gfx/D3D9.h"
#include "platform/math/D3DXMath.h"

class CGameObject;
class ID3DXConstantTable;
class ID3DXEffect;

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

// Binds the standard parameters for an object drawn with scale x world.
// With a constant table only the transforms, light, eye and material go to
// it (the effect is then not used); with an effect also the light position,
// the fog distances while fog is on, and the additional lights. radius is
// the object's bounding radius (FLT_MAX for streets); pOwner is the drawn
// object where a street decides by its own test, else null.
void SetShaderParameters(const D3DMATERIAL9* pMaterial, const D3DXMATRIX* pWorld, const D3DXMATRIX* pScale,
                         ID3DXConstantTable* pTable, ID3DXEffect* pEffect, float fRadius, CGameObject* pOwner);

// The additional lights alone, on the effect (a constant table takes none).
void SetAdditionalLightParameters(const D3DXMATRIX* pWorld, ID3DXConstantTable* pTable, ID3DXEffect* pEffect,
                                  float fRadius, CGameObject* pOwner);

// Fills lights with the first placed lights, in list order, that light an
// object at the world matrix's position with the bounding radius, at most
// kMaxAdditionalLights; returns their number. A street given as owner
// decides by its own test.
int SelectAdditionalLights(const D3DXMATRIX* pWorld, float fRadius, CGameObject* pOwner,
                           ADDITIONALLIGHT lights[kMaxAdditionalLights]);

// Vehicles' mud over their mesh; nothing without an effect.
void SetMudIntensity(float fValue, ID3DXEffect* pEffect);

// Logs the current device's vertex and pixel shader versions.
void LogShaderVersions();
