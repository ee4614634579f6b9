// The standard parameters of every shader draw, the mud parameter and the
// shader-version log lines.
#include "scene/render/ShaderParameters.h"

#include "app/log/Log.h"
#include "environment/Lighting.h"
#include "platform/gfx/effects/D3DXConstantTable.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <cstdio>

namespace {

// Everything the constant table and the effect both take.
struct StandardParameters {
    // The scale is already in this matrix, and so in the two products below it.
    D3DXMATRIX matWorld;
    D3DXMATRIX matWorldView;
    D3DXMATRIX matWorldViewProj;
    // Inverse of the world matrix without the scale, so it undoes matWorld only when the scale is
    // the identity.
    D3DXMATRIX matInverseWorld;
    // The direction in which the light travels, away from the sun.
    D3DXVECTOR4 vecLight;
    D3DXVECTOR4 vecEyePoint;
    // The two totals are material colour times light intensity times daylight, while
    // materialDiffuse below is the bare colour.
    D3DXVECTOR4 TotalAmbient;
    D3DXVECTOR4 TotalDiffuse;
    D3DXVECTOR4 materialDiffuse;
    D3DXVECTOR4 materialEmissive;
    D3DXVECTOR4 materialSpecular;
    float fSpecularPower;
};

D3DXVECTOR4 Vector(const D3DCOLORVALUE& c) { return D3DXVECTOR4(c.r, c.g, c.b, c.a); }

// The colour's red, green and blue scaled; alpha as it is.
D3DXVECTOR4 Lit(const D3DCOLORVALUE& c, float fScale)
{
    return D3DXVECTOR4(c.r * fScale, c.g * fScale, c.b * fScale, c.a);
}

// Before the first camera exists the view is the identity, seen from the
// origin.
void ReadCamera(D3DXMATRIX* pView, D3DXMATRIX* pProj, D3DXVECTOR4* pEye)
{
    CCamera* pCamera = CCamera::GetCurrentCamera();
    // Both matrices and the eye are filled before the camera is tested, so the early return leaves
    // usable values.
    D3DXMatrixIdentity(pView);
    D3DXMatrixIdentity(pProj);
    *pEye = D3DXVECTOR4(0, 0, 0, 0);
    if (!pCamera)
        return;
    *pView = *pCamera->GetViewMatrix();
    *pProj = *pCamera->GetProjectionMatrix();
    const D3DXMATRIX& eye = *pCamera->GetWorldMatrix();
    *pEye = D3DXVECTOR4(eye._41, eye._42, eye._43, 0);
}

StandardParameters Compute(const D3DMATERIAL9& material, const D3DXMATRIX& world, const D3DXMATRIX& scale)
{
    StandardParameters p;
    D3DXMATRIX view, proj;
    ReadCamera(&view, &proj, &p.vecEyePoint);
    // With row vectors the leftmost matrix acts first: scale, world, view, projection. A point at
    // 1, scaled by 2 and moved by 10, lands at 12; in the other order the scale would also stretch
    // the move and give 22.
    p.matWorld = scale * world;
    p.matWorldView = p.matWorld * view;
    p.matWorldViewProj = p.matWorldView * proj;
    // A world matrix without an inverse (scaled to nothing) keeps the identity.
    D3DXMatrixIdentity(&p.matInverseWorld);
    D3DXMatrixInverse(&p.matInverseWorld, nullptr, &world);
    const D3DXMATRIX& light = *GetLightDirectionMatrix();
    p.vecLight = D3DXVECTOR4(light._31, light._32, light._33, 0);
    const float fDaylight = GetDaylight();
    // An ambient red of 0.5 at intensity 0.4 and daylight 0.5 comes out as 0.1.
    p.TotalAmbient = Lit(material.Ambient, GetAmbientIntensity() * fDaylight);
    p.TotalDiffuse = Lit(material.Diffuse, GetDirectionalIntensity() * fDaylight);
    p.materialDiffuse = Vector(material.Diffuse);
    // Emissive is not multiplied by daylight, so a glowing material keeps its strength in the
    // dark.
    p.materialEmissive = Vector(material.Emissive);
    // This product scales alpha as well, unlike Lit, which leaves it alone.
    p.materialSpecular = Vector(material.Specular) * fDaylight;
    p.fSpecularPower = material.Power;
    return p;
}

// The names must match the constants declared in the shaders. SetOnEffect repeats the list, so a
// parameter meant for both paths has to be added in both.
void SetOnTable(ID3DXConstantTable* pTable, const StandardParameters& p)
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    pTable->SetMatrix(pDevice, "matWorld", &p.matWorld);
    pTable->SetMatrix(pDevice, "matWorldView", &p.matWorldView);
    pTable->SetMatrix(pDevice, "matWorldViewProj", &p.matWorldViewProj);
    pTable->SetMatrix(pDevice, "matInverseWorld", &p.matInverseWorld);
    pTable->SetVector(pDevice, "vecLight", &p.vecLight);
    pTable->SetVector(pDevice, "vecEyePoint", &p.vecEyePoint);
    pTable->SetVector(pDevice, "TotalAmbient", &p.TotalAmbient);
    pTable->SetVector(pDevice, "TotalDiffuse", &p.TotalDiffuse);
    pTable->SetVector(pDevice, "materialDiffuse", &p.materialDiffuse);
    pTable->SetVector(pDevice, "materialEmissive", &p.materialEmissive);
    pTable->SetVector(pDevice, "materialSpecular", &p.materialSpecular);
    pTable->SetFloat(pDevice, "fSpecularPower", p.fSpecularPower);
}

void SetOnEffect(ID3DXEffect* pEffect, const StandardParameters& p)
{
    pEffect->SetMatrix("matWorld", &p.matWorld);
    pEffect->SetMatrix("matWorldView", &p.matWorldView);
    pEffect->SetMatrix("matWorldViewProj", &p.matWorldViewProj);
    pEffect->SetMatrix("matInverseWorld", &p.matInverseWorld);
    pEffect->SetVector("vecLight", &p.vecLight);
    // A point far up-sun, for effects that light from a position.
    const D3DXVECTOR4 vecLightPosition(-1000 * p.vecLight.x, -1000 * p.vecLight.y, -1000 * p.vecLight.z, 0);
    // A light direction of (0, 0, -1) gives the position (0, 0, 1000).
    pEffect->SetVector("vecLightPosition", &vecLightPosition);
    pEffect->SetVector("vecEyePoint", &p.vecEyePoint);
    pEffect->SetVector("TotalAmbient", &p.TotalAmbient);
    pEffect->SetVector("TotalDiffuse", &p.TotalDiffuse);
    pEffect->SetVector("materialDiffuse", &p.materialDiffuse);
    pEffect->SetVector("materialEmissive", &p.materialEmissive);
    pEffect->SetVector("materialSpecular", &p.materialSpecular);
    pEffect->SetFloat("fSpecularPower", p.fSpecularPower);
}

// Without fog the effect keeps the distances it had.
void SetFog(ID3DXEffect* pEffect)
{
    if (!CGameObject::IsDistanceFogOn())
        return;
    const float fStart = CGameObject::GetFogStart();
    const float fEnd = CGameObject::GetFogEnd();
    pEffect->SetFloat("fFogEnd", fEnd);
    // Fog from 144.1 to 300 gives 1 / 155.9, about 0.0064.
    pEffect->SetFloat("fRcpFogEndMinusFogStart", 1.0f / (fEnd - fStart));
}

// Caps hold a shader version as major in bits 8 to 15, minor in 0 to 7.
void LogVersion(const char* pszStage, DWORD dwVersion)
{
    char text[64];
    // A caps value of 0xFFFE0300 is logged as 3.0; the masks drop the upper half, which marks the
    // kind of shader.
    std::snprintf(text, sizeof(text), "Detected %s Shader Version %d.%d", pszStage,
                  static_cast<int>((dwVersion >> 8) & 0xFF), static_cast<int>(dwVersion & 0xFF));
    LogPrint(text, false);
}

} // namespace

// Computes the shared values once, then sends them to one target. The table wins when both are
// given, and the effect then receives nothing; fog and additional lights go only to an effect.
// Material, world and scale must not be null once either target is present.
void SetShaderParameters(const D3DMATERIAL9* pMaterial, const D3DXMATRIX* pWorld, const D3DXMATRIX* pScale,
                         ID3DXConstantTable* pTable, ID3DXEffect* pEffect, float fRadius, CGameObject* pOwner)
{
    if (!pTable && !pEffect)
        return;
    const StandardParameters parameters = Compute(*pMaterial, *pWorld, *pScale);
    if (pTable) {
        SetOnTable(pTable, parameters);
        return;
    }
    SetOnEffect(pEffect, parameters);
    SetFog(pEffect);
    // Lights are chosen from the position row of pWorld, which does not include pScale. The radius
    // is compared with world distances, so it must already allow for the scale.
    SetAdditionalLightParameters(pWorld, pTable, pEffect, fRadius, pOwner);
}

// SetShaderParameters does not touch this value, so a draw that needs another mud level has to set
// it here.
void SetMudIntensity(float fValue, ID3DXEffect* pEffect)
{
    if (pEffect)
        pEffect->SetFloat("fMudIntensity", fValue);
}

void LogShaderVersions()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!pDevice)
        return;
    // Zeroed first, so that if the call fills nothing the log shows 0.0 instead of stray memory.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    LogVersion("Vertex", caps.VertexShaderVersion);
    LogVersion("Pixel", caps.PixelShaderVersion);
}
