// Which placed lights light an object, and their parameters on an effect.
#include "scene/render/ShaderParameters.h"

#include "environment/Light.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "routing/Street.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Chooses the placed lights that reach an object and passes their parameters to its effect.
// SetAdditionalLightParameters has SelectAdditionalLights walk the light list, where LightsObject
// tests each light and Describe turns an accepted one into a record; the element setters then
// write the records into the effect's arrays. Selection follows list order and stops at
// kMaxAdditionalLights, so a near light late in the list can lose its place to a farther one. In a
// world matrix, row 2 is taken as a spotlight's axis and row 3 as the position.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row)
{
    return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

bool AgreesWithViewMode(const CLight& light)
{
    // Without a camera nothing is drawn at low resolution.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const bool bLowResolution = pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution;
    // A light marked for view mode one counts only at low resolution, and an unmarked one only
    // outside it.
    return light.GetViewModeOneOnly() == bLowResolution;
}

// A spotlight lights the object when the object's sphere reaches into its
// cone.
bool SphereReachesCone(CLight& light, const D3DXVECTOR3& toObject, float fDistance, float fRadius)
{
    D3DXVECTOR3 axis = Row(*light.GetWorldMatrix(), 2);
    D3DXVECTOR3 line = toObject;
    D3DXVec3Normalize(&axis, &axis);
    D3DXVec3Normalize(&line, &line);
    // Rounding may carry the cosine past 1, where acos has no answer.
    const float a = std::acos(std::clamp(D3DXVec3Dot(&axis, &line), -1.0f, 1.0f));
    const float fHalfCone = light.GetConeAngle() / 2;
    // Outside the cone, sin(a - fHalfCone) * fDistance is how far the object's centre lies from
    // the cone's side. At distance 10 and 50 degrees off the axis of a 60 degree cone that is 10 *
    // sin(20 degrees), about 3.4: a radius of 4 is lit, a radius of 3 is not.
    return !(a > fHalfCone && std::sin(a - fHalfCone) * fDistance > fRadius);
}

bool LightsObject(CLight& light, const D3DXVECTOR3& position, float fRadius, CGameObject* pOwner)
{
    if (!(light.GetFlags() & CLight::kFlagOn) || light.GetKind() == CLight::kKindNotAdditional ||
        !AgreesWithViewMode(light))
        return false;
    const D3DXVECTOR3 lightPosition = Row(*light.GetWorldMatrix(), 3);
    // A street judges the light itself, by position and full range; the sphere and cone tests
    // below do not apply to it. The cast relies on the type code naming the real class.
    if (pOwner && pOwner->GetType() == OBJTYPE_STREET)
        return static_cast<CStreet*>(pOwner)->IsLitBy(&lightPosition, light.GetRange());
    // A light whose intensity falls only at its outer edge reaches farther.
    const float fFactor = light.GetFalloffType() == CLight::kFalloffOuterEdge ? 0.95f : 0.7f;
    const D3DXVECTOR3 toObject = position - lightPosition;
    const float fDistance = D3DXVec3Length(&toObject);
    // A range of 100 with factor 0.7 reaches 70, so an object of radius 5 is lit while its centre
    // is nearer than 75.
    if (!(fDistance < light.GetRange() * fFactor + fRadius))
        return false;
    return light.GetKind() != CLight::kKindSpot || SphereReachesCone(light, toObject, fDistance, fRadius);
}

ADDITIONALLIGHT Describe(CLight& light)
{
    const D3DXMATRIX& world = *light.GetWorldMatrix();
    const D3DCOLOR color = light.GetColor();
    const bool bSpot = light.GetKind() == CLight::kKindSpot;
    ADDITIONALLIGHT entry;
    entry.vPosition = D3DXVECTOR4(world._41, world._42, world._43, 0);
    entry.vColor = D3DXVECTOR4((color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                               ((color >> 16) & 0xFF) / 255.0f, 0);
    entry.vDirection = bSpot ? D3DXVECTOR4(world._31, world._32, world._33, 0) : D3DXVECTOR4(0, 0, -1, 0);
    entry.fRange = light.GetRange();
    // A 60 degree cone is stored as cos(30 degrees), about 0.866. Other kinds get 0 and the fixed
    // direction above, so every field of the record has a value.
    entry.fAngle = bSpot ? std::cos(light.GetConeAngle() / 2) : 0.0f;
    entry.nFalloffType = light.GetFalloffType();
    return entry;
}

// The element i of one of the effects' light arrays.
void SetElement(ID3DXEffect* pEffect, const char* pszArray, int i, const D3DXVECTOR4& value)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%s[%d]", pszArray, i);
    pEffect->SetVector(name, &value);
}

void SetElement(ID3DXEffect* pEffect, const char* pszArray, int i, float fValue)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%s[%d]", pszArray, i);
    pEffect->SetFloat(name, fValue);
}

void SetIntElement(ID3DXEffect* pEffect, const char* pszArray, int i, int nValue)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%s[%d]", pszArray, i);
    pEffect->SetInt(name, nValue);
}

} // namespace

// Returns how many entries were filled; those from that index on are left unset.
int SelectAdditionalLights(const D3DXMATRIX* pWorld, float fRadius, CGameObject* pOwner,
                           ADDITIONALLIGHT lights[kMaxAdditionalLights])
{
    const D3DXVECTOR3 position = Row(*pWorld, 3);
    int n = 0;
    for (CLight* p = CLight::GetFirstLight(); p && n < kMaxAdditionalLights; p = p->GetNext()) {
        if (LightsObject(*p, position, fRadius, pOwner))
            lights[n++] = Describe(*p);
    }
    return n;
}

void SetAdditionalLightParameters(const D3DXMATRIX* pWorld, ID3DXConstantTable* pTable, ID3DXEffect* pEffect,
                                  float fRadius, CGameObject* pOwner)
{
    // Only effects take additional lights; a constant table has no room
    // for them.
    if (!pEffect)
        return;
    ADDITIONALLIGHT lights[kMaxAdditionalLights];
    const int n = SelectAdditionalLights(pWorld, fRadius, pOwner, lights);
    // Effects with room for fewer lights skip the elements beyond it.
    pEffect->SetInt("nNumAdditionalLightSources", n);
    // Elements from n on are not written, so the count must be set on every draw, even when it is
    // 0.
    for (int i = 0; i < n; ++i) {
        SetElement(pEffect, "vecAdditionalLightSourcePos", i, lights[i].vPosition);
        SetElement(pEffect, "vecAdditionalLightSourceColor", i, lights[i].vColor);
        SetElement(pEffect, "fAdditionalLightSourceRange", i, lights[i].fRange);
        SetElement(pEffect, "vecAdditionalLightSourceDirection", i, lights[i].vDirection);
        SetElement(pEffect, "fAdditionalLightSourceAngle", i, lights[i].fAngle);
        SetIntElement(pEffect, "nFalloffType", i, lights[i].nFalloffType);
    }
}
