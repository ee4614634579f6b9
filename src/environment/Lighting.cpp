/*
 * Keeps the light settings as whole percentages and turns them into Direct3D state: a directional
 * light in slot 0 and a grey ambient render state. The setters only store, so a change reaches the
 * device when ApplyDirectionalLight or ApplyAmbientLight runs afterwards. Daylight is a factor in
 * both, so changing it calls for both. A fraction is rounded to a whole percent when set and may
 * read back slightly different.
 */
#include "environment/Lighting.h"

#include "platform/gfx/D3D9.h"
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace {

int s_nAmbientPercent = 63;
int s_nDirectionalPercent = 70;
int s_nDaylightPercent = 100;
int s_nSkyColor = 0;

// The sun shines toward +x, -y and about 10.9 degrees down. Nine digits
// give back these exact floats.
D3DXMATRIX s_matLightDirection(0.650230229f, 0.759737194f, 0.0f, 0.0f,
                               0.143253803f, -0.122605503f, 0.982062161f, 0.0f,
                               0.746109188f, -0.638566554f, -0.188557059f, 0.0f,
                               0.0f, 0.0f, 0.0f, 1.0f);

constexpr float kLightRange = 1000.0f;

// Rounds to nearest: 0.708 becomes 71, where a plain cast would give 70.
int PercentOf(float fFraction) { return static_cast<int>(std::lround(fFraction * 100.0f)); }

} // namespace

float GetAmbientIntensity() { return s_nAmbientPercent / 100.0f; }
float GetDirectionalIntensity() { return s_nDirectionalPercent / 100.0f; }
float GetDaylight() { return s_nDaylightPercent / 100.0f; }
void SetAmbientIntensity(float fFraction) { s_nAmbientPercent = PercentOf(fFraction); }
void SetDirectionalIntensity(float fFraction) { s_nDirectionalPercent = PercentOf(fFraction); }
void SetDaylight(float fFraction) { s_nDaylightPercent = PercentOf(fFraction); }

int GetAmbientPercent() { return s_nAmbientPercent; }
int GetDirectionalPercent() { return s_nDirectionalPercent; }
int GetDaylightPercent() { return s_nDaylightPercent; }
void SetAmbientPercent(int nPercent) { s_nAmbientPercent = nPercent; }
void SetDirectionalPercent(int nPercent) { s_nDirectionalPercent = nPercent; }
void SetDaylightPercent(int nPercent) { s_nDaylightPercent = nPercent; }

D3DXMATRIX* GetLightDirectionMatrix() { return &s_matLightDirection; }
void SetLightDirectionMatrix(const D3DXMATRIX* pMatrix) { s_matLightDirection = *pMatrix; }

int GetSkyColor() { return s_nSkyColor; }
void SetSkyColor(int nColor) { s_nSkyColor = nColor; }

D3DCOLOR GetSkyClearColor()
{
    const DWORD c = static_cast<DWORD>(s_nSkyColor);
    // Swaps red and blue and keeps green: 0x00112233 becomes 0xFF332211.
    return 0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

DWORD GetAmbientLevel()
{
    // A percentage past 100 (the file's values are taken as read) gives
    // full ambient rather than wrapping round to a dim grey.
    const double level = s_nAmbientPercent / 100.0 * 255.0 * (s_nDaylightPercent / 100.0);
    // The initial 63 and 100 percent give 160.65, cut to 160. The limits also keep the level
    // within one byte, which ApplyAmbientLight needs when it shifts it into three channels.
    return static_cast<DWORD>(std::clamp(std::trunc(level), 0.0, 255.0));
}

void ApplyDirectionalLight()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!pDevice)
        return;
    const float fLevel = GetDirectionalIntensity() * GetDaylight();
    const D3DXMATRIX& m = s_matLightDirection;
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = D3DCOLORVALUE{fLevel, fLevel, fLevel, 1.0f};
    // Highlights stay at full strength; only the diffuse part follows the directional and daylight
    // settings.
    light.Specular = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = D3DVECTOR{m._31, m._32, m._33};
    light.Range = kLightRange;
    pDevice->SetLight(0, &light);
    // SetLight only describes the light; it shines once enabled.
    pDevice->LightEnable(0, TRUE);
}

void ApplyAmbientLight()
{
    IDirect3DDevice9* pDevice = CGameObject::GetDevice();
    if (!pDevice)
        return;
    const DWORD level = GetAmbientLevel();
    // The same level in red, green and blue: 160 gives 0xFFA0A0A0.
    pDevice->SetRenderState(D3DRS_AMBIENT, 0xFF000000 | level << 16 | level << 8 | level);
}
