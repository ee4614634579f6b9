#include "environment/Lighting.h"

#include "app/SceneFile.h"
#include "scene/GameObject.h"

#include <algorithm>

namespace {

float s_fAmbientIntensity = 0.63f;
float s_fDirectionalIntensity = 0.70f;
float s_fDaylight = 1.0f;
int s_nSkyColor = 0;

D3DXMATRIX& LightDirectionMatrix()
{
    // A sun high in the south-west until a scene's lighting section says
    // otherwise.
    static const float rows[16] = {0.650230f, 0.759737f, 0.0f, 0.0f, 0.143254f, -0.122606f, 0.982062f, 0.0f,
                                   0.746109f, -0.638567f, -0.188557f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    static D3DXMATRIX matrix(rows);
    return matrix;
}

} // namespace

float GetAmbientIntensity() { return s_fAmbientIntensity; }
float GetDirectionalIntensity() { return s_fDirectionalIntensity; }
float GetDaylight() { return s_fDaylight; }
void SetAmbientIntensity(float fFraction) { s_fAmbientIntensity = fFraction; }
void SetDirectionalIntensity(float fFraction) { s_fDirectionalIntensity = fFraction; }
void SetDaylight(float fFraction) { s_fDaylight = fFraction; }

const D3DXMATRIX* GetLightDirectionMatrix() { return &LightDirectionMatrix(); }
void SetLightDirectionMatrix(const D3DXMATRIX* pMatrix) { LightDirectionMatrix() = *pMatrix; }

int GetSkyColor() { return s_nSkyColor; }
void SetSkyColor(int nColor) { s_nSkyColor = nColor; }

void ApplyDirectionalLight()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!pDevice)
        return;
    const float fLevel = std::clamp(s_fDaylight * s_fDirectionalIntensity, 0.0f, 1.0f);
    const D3DXMATRIX& m = LightDirectionMatrix();
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{fLevel, fLevel, fLevel, 1.0f};
    light.Specular = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = D3DVECTOR{m._31, m._32, m._33};
    pDevice->SetLight(0, &light);
    pDevice->LightEnable(0, TRUE);
}

void ApplyAmbientLight()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!pDevice)
        return;
    const DWORD level = DWORD(std::clamp(s_fDaylight * s_fAmbientIntensity, 0.0f, 1.0f) * 255.0f);
    pDevice->SetRenderState(D3DRS_AMBIENT, 0xFF000000 | (level << 16) | (level << 8) | level);
}

void LoadLightingFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }

void SaveLightingToFile(CXmlDocument*, XMLNODE) {}
