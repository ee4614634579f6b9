// How the ground is coloured: the material every tile shares, the colour
// schemes with their ramps and their fog and skyline colours, the layer
// profile's switch, and the class-wide textures and terrain effect.
#include "terrain/Terrain.h"

#include "app/log/Log.h"
#include "environment/Lighting.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/fs/ReadFile.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/TerrainTextures.h"
#include "view/Camera.h"

#include <string>

// Layer textures are loaded from this profile's TextureFile entries, and only while
// s_bLayerProfileOn is set.
CTerrainLayerProfile CTerrain::s_LayerProfile;
// LoadGradientTextures clears this when a layer texture fails to load, so the switch does not stay
// on over an incomplete set.
int CTerrain::s_bLayerProfileOn = 0;
IDirect3DIndexBuffer9* CTerrain::s_pIB[kLevelCount] = {};
int CTerrain::s_nIndexCount[kLevelCount] = {};
// Ambient is a fifth of diffuse, the ratio SetBaseColor keeps when it recolours the material.
D3DMATERIAL9 CTerrain::s_Material = {
    {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, 10.0f};
D3DMATERIAL9 CTerrain::s_LowResolutionMaterial = {
    {0.6f, 0.6f, 1.0f, 1.0f}, {0.12f, 0.12f, 0.2f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};
int CTerrain::s_nColorScheme = kColorSchemeDefault;
int CTerrain::s_nGradientResource = 156;
COLORREF CTerrain::s_DefaultBaseColor = 0x00FFFFFF;
// A COLORREF has red in its low byte: red 0xA5 (165), green 0x78 (120), blue 0xFA (250).
COLORREF CTerrain::s_MonochromeColor = 0x00FA78A5;
IDirect3DTexture9* CTerrain::s_pGradientTexture = nullptr;
IDirect3DTexture9* CTerrain::s_pMottlingTexture = nullptr;
IDirect3DTexture9* CTerrain::s_pLayerTextures[CTerrainLayerProfile::kLayerCount] = {};
ID3DXEffect* CTerrain::s_pEffect = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr int kEffectResource = 955;
constexpr const char* kRestoreCaption = "CTerrain::RestoreDeviceObjects()";

struct SchemeColors {
    int ramp;
    BYTE fog[3];     // red, green, blue
    BYTE skyline[3]; // red, green, blue
};

// Indexed by colour scheme. The Monochrome scheme takes both colours from
// the lighting's sky colour instead.
constexpr SchemeColors kSchemes[] = {
    {156, {189, 195, 214}, {0, 56, 0}},    {396, {177, 183, 190}, {54, 51, 34}},
    {173, {119, 82, 34}, {121, 63, 31}},   {234, {0, 0, 0}, {0, 0, 0}},
    {157, {189, 195, 214}, {0, 56, 0}},    {243, {63, 21, 19}, {3, 37, 18}},
    {245, {91, 61, 45}, {30, 18, 4}},
};
// Taken from the table, so a scheme added there also widens the range checks in SetColorScheme and
// SchemeColor.
constexpr int kSchemeCount = int(sizeof kSchemes / sizeof kSchemes[0]);
// A scheme number no scheme has (only a scene file can set one).
constexpr D3DCOLOR kUnknownSchemeFog = 0x00D6C3BD;
constexpr D3DCOLOR kUnknownSchemeSkyline = 0x00003800;

// Daylight dims the colour; night vision keeps its green, infrared none.
D3DCOLOR ViewColor(int r, int g, int b)
{
    // The products are truncated and packed without clamping, so each must stay within 0 to 255.
    // With daylight at 0.5, a channel of 189 becomes 94.
    const float d = GetDaylight();
    const DWORD red = DWORD(d * r), green = DWORD(d * g), blue = DWORD(d * b);
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // Without a current camera the ordinary daylight colour is used.
    const int viewMode = pCamera ? pCamera->GetViewMode() : 0;
    if (viewMode == 2)
        return 0xFF000000u | green << 8;
    if (viewMode == 3)
        return 0;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

D3DCOLOR SchemeColor(int nScheme, bool bFog)
{
    // This test guards the table index below, negative numbers included. The fallback colours are
    // returned as they stand, without ViewColor's dimming or view modes.
    if (nScheme < 0 || nScheme >= kSchemeCount)
        return bFog ? kUnknownSchemeFog : kUnknownSchemeSkyline;
    if (nScheme == CTerrain::kColorSchemeMonochrome) {
        // The sky colour is read with red in the low byte, while a D3DCOLOR has red in bits 16 to
        // 23, so the channels are taken apart here and ViewColor packs them again.
        const COLORREF sky = COLORREF(GetSkyColor());
        return ViewColor(sky & 0xFF, (sky >> 8) & 0xFF, (sky >> 16) & 0xFF);
    }
    const BYTE* c = bFog ? kSchemes[nScheme].fog : kSchemes[nScheme].skyline;
    return ViewColor(c[0], c[1], c[2]);
}

bool HasShaderModel11(IDirect3DDevice9* pDevice)
{
    // Zeroed first, so that if the query fails and fills nothing in, both versions read as 0 and
    // the answer is false.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
}

} // namespace

// Changes only the switch and the profile. Layer textures already loaded stay held until
// ReleaseClassDeviceObjects or a later load releases them.
void CTerrain::ResetLayerProfile()
{
    s_bLayerProfileOn = 0;
    s_LayerProfile.SetDefaults();
}

// Returns the scheme that was active before, so a caller can put it back later.
int CTerrain::SetColorScheme(int nScheme)
{
    const int previous = s_nColorScheme;
    // Stored before anything else because GetFogColor, called below, reads it. An unknown number
    // is stored too, which is what selects the fallback fog and skyline.
    s_nColorScheme = nScheme;
    // An unknown scheme keeps the ramp and base colour it had.
    if (nScheme >= 0 && nScheme < kSchemeCount) {
        SetGradientResource(kSchemes[nScheme].ramp);
        SetBaseColor(nScheme == kColorSchemeMonochrome ? s_MonochromeColor : s_DefaultBaseColor);
    }
    // The device keeps the fog colour as it is at this moment; a later change of daylight or view
    // mode does not reach this render state by itself.
    if (IDirect3DDevice9* pDevice = GetDevice())
        pDevice->SetRenderState(D3DRS_FOGCOLOR, GetFogColor());
    return previous;
}

void CTerrain::SetGradientResource(int nResource)
{
    s_nGradientResource = nResource;
    // With no device this loads nothing, but the stored number is used when RestoreShadingObjects
    // finds no gradient texture.
    LoadGradientTextures();
}

void CTerrain::SetBaseColor(COLORREF color)
{
    const float r = (color & 0xFF) / 255.0f;
    const float g = ((color >> 8) & 0xFF) / 255.0f;
    const float b = ((color >> 16) & 0xFF) / 255.0f;
    s_Material.Diffuse.r = r;
    s_Material.Diffuse.g = g;
    s_Material.Diffuse.b = b;
    s_Material.Ambient.r = 0.2f * r;
    s_Material.Ambient.g = 0.2f * g;
    s_Material.Ambient.b = 0.2f * b;
}

void CTerrain::SetMonochromeColor(COLORREF color)
{
    // Kept whatever the scheme, since SetColorScheme reads it when Monochrome is chosen later.
    s_MonochromeColor = color;
    if (s_nColorScheme == kColorSchemeMonochrome)
        SetBaseColor(color);
}

// Red can stand for the whole grey because the initial material and SetSpecularIntensity both give
// the three channels one value.
float CTerrain::GetSpecularIntensity() { return s_Material.Specular.r; }

void CTerrain::SetSpecularIntensity(float fIntensity)
{
    s_Material.Specular.r = s_Material.Specular.g = s_Material.Specular.b = fIntensity;
}

float CTerrain::GetSpecularPower() { return s_Material.Power; }

void CTerrain::SetSpecularPower(float fPower) { s_Material.Power = fPower; }

// Worked out anew on each call, so the result follows the current daylight, view mode and, for
// Monochrome, the sky colour.
D3DCOLOR CTerrain::GetFogColor() { return SchemeColor(s_nColorScheme, true); }

D3DCOLOR CTerrain::GetSkylineColor() { return SchemeColor(s_nColorScheme, false); }

void CTerrain::LoadGradientTextures()
{
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice)
        return;
    // The old texture has to go first, because the create call below overwrites the pointer and
    // its reference would be lost.
    SafeRelease(s_pGradientTexture);
    const char* pszRamp = TerrainRampResource(s_nGradientResource);
    // An unknown ramp number and a failed creation end alike: the pointer is null, and the next
    // RestoreShadingObjects tries again.
    if (!pszRamp || FAILED(D3DXCreateTextureFromResourceA(pDevice, nullptr, pszRamp, &s_pGradientTexture))) {
        s_pGradientTexture = nullptr;
        MessageBox(nullptr, "Failed to create terrain gradient texture", "CTerrain::LoadGradientTextures()", MB_OK);
    }
    if (!s_bLayerProfileOn)
        return;
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        SafeRelease(s_pLayerTextures[i]);
        const char* pszFile = s_LayerProfile.TextureFile[i];
        // The first failure ends the load and turns the profile off. Layers before it keep their
        // new textures, and those after it keep whatever they held.
        if (FAILED(D3DXCreateTextureFromFileA(pDevice, pszFile, &s_pLayerTextures[i]))) {
            // A file refused for what it is has been said, with why.
            if (!platform::fs::IsRefused(pszFile, platform::fs::FileKind::kPicture))
                LogPrint((std::string("FAILURE: CTerrain::LoadGradientTextures(). Cannot Find: ") + pszFile).c_str(),
                         false);
            SafeRelease(s_pLayerTextures[i]);
            s_bLayerProfileOn = 0;
            return;
        }
    }
}

HRESULT CTerrain::RestoreShadingObjects(IDirect3DDevice9* pDevice)
{
    // A gradient that fails to load is reported there but does not fail the restore.
    if (!s_pGradientTexture)
        LoadGradientTextures();
    // Each tile's restore comes through here, and the mottling texture marks the shared work as
    // done. While it lives, a missing effect is not tried again; ReleaseClassDeviceObjects clears
    // both.
    if (s_pMottlingTexture)
        return S_OK;
    HRESULT hr = D3DXCreateTextureFromResourceExA(
        pDevice, nullptr, TerrainMottlingResource(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
        D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W,
        D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W, 0, nullptr,
        nullptr, &s_pMottlingTexture);
    // The one failure passed back to the caller. RestoreDeviceObjects then stops before it creates
    // the tile's vertex buffer.
    if (FAILED(hr)) {
        s_pMottlingTexture = nullptr;
        MessageBox(nullptr, "Failed to create Terrain texture", kRestoreCaption, MB_OK);
        return hr;
    }
    // Missing shader support still counts as success: s_pEffect stays null and the restore goes
    // on.
    if (!HasShaderModel11(pDevice)) {
        LogPrint("FAILURE: (Terrain) Vertex/Pixel shader version < 1.1: using default shader.", false);
        return S_OK;
    }
    ID3DXEffect* pEffect = nullptr;
    if (FAILED(D3DXCreateEffectFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(kEffectResource), nullptr, nullptr,
                                             D3DXSHADER_DEBUG, nullptr, &pEffect, nullptr))) {
        SafeRelease(pEffect);
        LogPrint("FAILURE: Terrain FX file from resource. Using Default shaders.", false);
        return S_OK;
    }
    // Assigned only after a successful load, so a non-null s_pEffect is a complete effect.
    s_pEffect = pEffect;
    return S_OK;
}

// The order of the four slots is fixed. No reference is added here to the two textures or the
// effect, each of which may be null, and ReleaseClassDeviceObjects ends their use.
void CTerrain::GetShadingObjects(void* pObjects[4])
{
    pObjects[0] = s_pMottlingTexture;
    pObjects[1] = s_pGradientTexture;
    pObjects[2] = s_pEffect;
    pObjects[3] = GetVertexDeclaration();
}

float CTerrain::GetMaxElevation() { return MetersToGrid(GetGradientNormalizer()); }
