#include "environment/Lighting.h"

#include "app/SceneFile.h"

namespace {

float s_fAmbientIntensity = 0.63f;
float s_fDirectionalIntensity = 0.70f;
float s_fDaylight = 1.0f;

D3DXMATRIX& LightDirectionMatrix()
{
    static D3DXMATRIX matrix = [] {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        return m;
    }();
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

void LoadLightingFromFile(CXmlDocument* pDoc, XMLNODE element) { CSceneFile::SkipElement(pDoc, element); }

void SaveLightingToFile(CXmlDocument*, XMLNODE) {}
