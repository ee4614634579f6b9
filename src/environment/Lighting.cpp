#include "environment/Lighting.h"

namespace {

float s_fAmbientIntensity = 0.63f;
float s_fDirectionalIntensity = 0.70f;
float s_fDaylight = 1.0f;
int s_nSkyColor = 0;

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

int GetSkyColor() { return s_nSkyColor; }
void SetSkyColor(int nColor) { s_nSkyColor = nColor; }
