// Drawing a tile: its level of detail and fade-in, the texture stages, and
// the path it draws by: the night-vision effect's terrain techniques, the
// terrain effect, or the fixed-function pipeline.
#include "terrain/Terrain.h"

#include "environment/Lighting.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

#include <algorithm>
#include <cstdio>

namespace {

// The bounding radius the shader parameters take for a tile: half its
// diagonal.
constexpr float kTileRadius = 70.71f;
// Scales are repeats per 5000 grid units, offsets hundredths of a repeat.
constexpr float kScaleUnits = 5000.0f;
constexpr float kOffsetUnits = 100.0f;
// The ramp's land span is 0.85 of it; the effect divides by this.
constexpr float kInverseLandSpan = 1.1764705f;
constexpr float kFadeSeconds = 1.0f;
constexpr int kViewModeNightVision = 2;
constexpr int kViewModeInfrared = 3;

int ViewMode()
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    return pCamera ? pCamera->GetViewMode() : 0;
}

bool HasShaderModel20(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(2, 0);
}

void SetStage(IDirect3DDevice9* pDevice, DWORD stage, IDirect3DTexture9* pTexture, DWORD mipFilter)
{
    pDevice->SetTexture(stage, pTexture);
    pDevice->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // The diffuse alpha carries the fade through the textures.
    pDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetSamplerState(stage, D3DSAMP_MIPFILTER, mipFilter);
}

} // namespace

int CTerrain::ChooseLevelOfDetail() const
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (pCamera && pCamera->GetKind() == CCamera::kKindWindow)
        return kLevelCount - 1;
    const float increment = s_LayerProfile.LODIncrement;
    if (!GetLevelOfDetail() || s_bQuadtree || !(increment > 0))
        return 0;
    const float level = std::clamp(m_fLODDistance / increment, 0.0f, float(kLevelCount - 1));
    return int(level);
}

float CTerrain::UpdateFade()
{
    const int frame = GetFrameCount();
    if (m_nLastDrawnFrame < frame - 1)
        m_fFadeStart = GetTime();
    m_nLastDrawnFrame = frame;
    if (!IsFadingIn())
        return 1.0f;
    return std::clamp(1.0f - ((m_fFadeStart + kFadeSeconds) - GetTime()) / kFadeSeconds, 0.0f, 1.0f);
}

bool CTerrain::IsFadingIn() const
{
    // Fog hides a tile showing up; so do camera windows, which draw every
    // tile anew on their own cadence.
    if (IsDistanceFogOn() || s_bQuadtree || CCamera::GetCameraCount() != 1)
        return false;
    // A tile not drawn in the last frame starts its fade when it is drawn.
    return m_nLastDrawnFrame < GetFrameCount() - 1 || GetTime() < m_fFadeStart + kFadeSeconds;
}

bool CTerrain::GetOpaqueDrawDistance(float* pfDistance)
{
    // The tile's world matrix sits on its centre.
    *pfDistance = GetDistanceToCamera();
    return !(m_dwFlags & kFlagDrawn) || !IsFadingIn();
}

void CTerrain::Render(IDirect3DDevice9* pDevice)
{
    if (!(m_dwFlags & kFlagDrawn))
        return;
    const int viewMode = ViewMode();
    const float alpha = UpdateFade();
    s_Material.Diffuse.a = s_Material.Ambient.a = s_Material.Specular.a = alpha;
    const bool bBlended = alpha < 1.0f;
    if (bBlended) {
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    }
    const int level = ChooseLevelOfDetail();

    const bool bWireframe = GetShowWireframe() != 0;
    pDevice->SetRenderState(D3DRS_FILLMODE, bWireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    const bool bSpecular = GetSpecularEnabled() != 0;
    if (bSpecular) {
        pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    }
    if (!BindTextureStages(pDevice, viewMode) || bWireframe) {
        for (DWORD stage = 0; stage < 4; ++stage) {
            pDevice->SetTexture(stage, nullptr);
            pDevice->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        }
    }

    ID3DXEffect* pNightVision = GetNightVisionEffect();
    if ((viewMode == kViewModeNightVision || viewMode == kViewModeInfrared) && pNightVision)
        DrawWithEffect(pDevice, pNightVision, &s_Material, ChooseTechnique(viewMode, true), level);
    else if (s_pEffect && GetUseVertexShaders() && !s_bQuadtree)
        DrawWithEffect(pDevice, s_pEffect,
                       viewMode == CCamera::kViewModeLowResolution ? &s_LowResolutionMaterial : &s_Material,
                       ChooseTechnique(viewMode, false), level);
    else
        DrawFixedFunction(pDevice, viewMode, level);
    RestoreStates(pDevice, bBlended, bSpecular);
}

bool CTerrain::BindTextureStages(IDirect3DDevice9* pDevice, int nViewMode)
{
    if (s_nColorScheme == kColorSchemeMonochrome || nViewMode == CCamera::kViewModeLowResolution)
        return false;
    const DWORD mip = DWORD(GetMipFilter());
    if (s_bLayerProfileOn && GetUseVertexShaders() && s_pEffect) {
        const int layers = s_LayerProfile.UseTwoLayersWithGradient ? 2 : CTerrainLayerProfile::kLayerCount;
        for (int i = 0; i < layers; ++i)
            SetStage(pDevice, DWORD(i), s_pLayerTextures[i], mip);
        return true;
    }
    const bool bGradient = GetTerrainGradient() != 0;
    const bool bMottling = GetTerrainMottling() != 0;
    if (!bGradient && !bMottling)
        return false;
    SetStage(pDevice, 0, bGradient ? s_pGradientTexture : nullptr, mip);
    if (bMottling) {
        SetStage(pDevice, 1, s_pMottlingTexture, mip);
    } else {
        pDevice->SetTexture(1, nullptr);
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    return true;
}

const char* CTerrain::ChooseTechnique(int nViewMode, bool bNightVision)
{
    const bool b20 = HasShaderModel20(GetDevice());
    if (bNightVision) {
        // A profile of two layers over the height gradient binds only
        // stages 0 and 1, as the plain gradient does: the layered programs
        // would blend in the two empty stages, which read white.
        const bool bCustom = s_bLayerProfileOn && !s_LayerProfile.UseTwoLayersWithGradient;
        if (nViewMode == kViewModeInfrared) {
            if (bCustom)
                return b20 ? "TerrainCustomBitmapInfrared_2_0" : "TerrainCustomBitmapInfrared_1_1";
            return b20 ? "TerrainGradientInfrared_2_0" : "TerrainGradientInfrared_1_1";
        }
        if (bCustom)
            return b20 ? "TerrainCustomBitmap_2_0" : "TerrainCustomBitmap_1_1";
        return b20 ? "TerrainGradient_2_0" : "TerrainGradient_1_1";
    }
    if (s_bLayerProfileOn && s_LayerProfile.UseTwoLayersWithGradient)
        return b20 ? "Gradient_2_0" : "Gradient_1_1";
    if (s_bLayerProfileOn && s_LayerProfile.UseBaseTextureAsGradient)
        return b20 ? "CustomBitmapWithGradient_2_0" : "CustomBitmapWithGradient_1_1";
    if (s_bLayerProfileOn)
        return b20 ? "CustomBitmap_2_0" : "CustomBitmap_1_1";
    return b20 ? "Gradient_2_0" : "Gradient_1_1";
}

CTerrain::EffectResources CTerrain::GetEffectResources()
{
    EffectResources resources;
    // Terrain-coloured meshes draw as the terrain does while its layers are
    // on, an emptied layer included: were they to drop to their own texture
    // when a layer fails to load, an assignment to one layer would change
    // how other objects look.
    if (!s_pEffect || !s_bLayerProfileOn)
        return resources;
    resources.pEffect = s_pEffect;
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i)
        resources.pStage[i] = s_pLayerTextures[i];
    return resources;
}

void CTerrain::SetLayerParameters(ID3DXEffect* pEffect)
{
    // A fitted layer is stretched once over the grid: x runs over the
    // columns and y over the rows.
    const float fitX = 1.0f / float(GetDEMcolumns());
    const float fitY = 1.0f / float(GetDEMrows());
    char name[32];
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        const bool bFit = s_LayerProfile.MapOneToOne[i] != 0;
        std::snprintf(name, sizeof name, "fScaleX[%d]", i);
        pEffect->SetFloat(name, bFit ? fitX : s_LayerProfile.ScaleX[i] / kScaleUnits);
        std::snprintf(name, sizeof name, "fScaleY[%d]", i);
        pEffect->SetFloat(name, bFit ? fitY : s_LayerProfile.ScaleY[i] / kScaleUnits);
        std::snprintf(name, sizeof name, "fOffsetX[%d]", i);
        pEffect->SetFloat(name, s_LayerProfile.OffsetX[i] / kOffsetUnits);
        std::snprintf(name, sizeof name, "fOffsetY[%d]", i);
        pEffect->SetFloat(name, s_LayerProfile.OffsetY[i] / kOffsetUnits);
    }
    const D3DXVECTOR4 customUV(fitX, fitY, 0, 0);
    pEffect->SetVector("fCustomUV", &customUV);
    pEffect->SetFloat("fMaxElevation", GetMaxElevation() * kInverseLandSpan);
}

void CTerrain::DrawWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const D3DMATERIAL9* pMaterial,
                              const char* pszTechnique, int nLevel)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetShaderParameters(pMaterial, CGameObject::GetWorldMatrix(), &identity, nullptr, pEffect, kTileRadius,
                        nullptr);
    SetLayerParameters(pEffect);
    pEffect->SetTechnique(pszTechnique);
    pDevice->SetVertexDeclaration(GetVertexDeclaration());
    UINT passes = 0;
    pEffect->Begin(&passes, 0);
    for (UINT pass = 0; pass < passes; ++pass) {
        pEffect->BeginPass(pass);
        DrawPrimitives(pDevice, nLevel);
        pEffect->EndPass();
    }
    pEffect->End();
}

void CTerrain::DrawFixedFunction(IDirect3DDevice9* pDevice, int nViewMode, int nLevel)
{
    D3DMATERIAL9 material = s_LowResolutionMaterial;
    if (nViewMode == 0) {
        material = s_Material;
        const float d = GetDaylight();
        material.Specular.r *= d;
        material.Specular.g *= d;
        material.Specular.b *= d;
        material.Specular.a *= d;
    }
    pDevice->SetFVF(D3DFVF_TERRAINVERTEX);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTransform(D3DTS_WORLD, CGameObject::GetWorldMatrix());
    pDevice->SetMaterial(&material);
    DrawPrimitives(pDevice, nLevel);
}

void CTerrain::DrawPrimitives(IDirect3DDevice9* pDevice, int nLevel)
{
    if (!m_pVB || !s_pIB[nLevel])
        return;
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(TERRAINVERTEX));
    pDevice->SetIndices(s_pIB[nLevel]);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0,
                                  UINT(s_nIndexCount[nLevel] / 3));
}

void CTerrain::RestoreStates(IDirect3DDevice9* pDevice, bool bBlended, bool bSpecular)
{
    for (DWORD stage = 0; stage < 4; ++stage) {
        pDevice->SetTextureStageState(stage, D3DTSS_COLOROP, stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        pDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP, stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE);
        pDevice->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        pDevice->SetTexture(stage, nullptr);
    }
    if (bBlended) {
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
    if (bSpecular)
        pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}
