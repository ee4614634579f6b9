// Drawing a particle system: its type's shared buffer as point sprites
// through the particle programs, which move, fade and size every particle
// from the system's age. Every state set here is put back afterwards.
#include "environment/ParticleSystem.h"

#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/render/ShaderParameters.h"
#include "scene/render/TextureCache.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/TextureStageDefaults.h"

#include <cfloat>

namespace {

// The value of D3DBLEND_ONE: the particle's colour is added to the full background.
constexpr int kDestBlendOne = 2;
// Cyclical programs see the age plus this, so particles start mid-cycle.
constexpr float kCyclicalHeadStart = 60.0f;

// The names must match techniques in whichever effect RenderTransparent picked. Night vision uses
// the plain names; only infrared has its own.
const char* TechniqueFor(bool bCyclical, int nViewMode)
{
    const bool bInfrared = nViewMode == CCamera::kViewModeInfrared;
    if (bCyclical)
        return bInfrared ? "CyclicalParticlesInfrared" : "CyclicalParticles";
    return bInfrared ? "ParticlesInfrared" : "Particles";
}

} // namespace

void CParticleSystem::RenderTransparent(IDirect3DDevice9* pDevice)
{
    // A record may lack its buffer or texture, for instance after a failed read or when newly made
    // by the editor; such a system is skipped before any state is touched.
    if (!m_pType || !m_pType->pVB || !m_pType->pTexture)
        return;
    SetDrawingStates(pDevice);
    const int nViewMode = CurrentViewMode();
    ID3DXEffect* pEffect = nullptr;
    // Both special views share one effect; without it the ordinary particle effect is used, still
    // with the technique for the view mode.
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) &&
        GetNightVisionEffect())
        pEffect = GetNightVisionEffect();
    else
        pEffect = GetParticleEffect();
    if (pEffect) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetShaderParameters(GetMaterial(), GetWorldMatrix(), &identity, nullptr, pEffect, GetCullingRadius(), nullptr);
        pEffect->SetTechnique(TechniqueFor(m_pType->Cyclical != 0, nViewMode));
        SetEffectParameters(pEffect);
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        for (UINT i = 0; i < nPasses; ++i) {
            pEffect->BeginPass(i);
            // One point per particle, so NumParticles must not exceed the count the buffer was
            // built with; a new count needs CreateTypeVertexBuffer before the next drawing.
            pDevice->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(m_pType->NumParticles));
            pEffect->EndPass();
        }
        pEffect->End();
    }
    // Reached without an effect too, since the states were already changed above.
    RestoreDrawingStates(pDevice);
}

void CParticleSystem::SetDrawingStates(IDirect3DDevice9* pDevice)
{
    pDevice->SetStreamSource(0, m_pType->pVB, 0, sizeof(PARTICLEVERTEX));
    pDevice->SetTexture(0, m_pType->pTexture->GetTexture());
    // Particles fade through their vertex colour's alpha as they age; the
    // sky and the terrain leave the stage taking alpha from the texture.
    ModulateTextureByVertexColour(pDevice);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    // Particles are tested against the depth of what is already drawn but write none, so they do
    // not cut holes into one another whatever their order in the buffer.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, DWORD(m_pType->DestBlend));
    // Additive particles fade out in fog instead of adding its colour.
    if (m_pType->DestBlend == kDestBlendOne)
        pDevice->SetRenderState(D3DRS_FOGCOLOR, 0);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, DWORD(m_pType->ColorOp));
    pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    pDevice->SetVertexDeclaration(s_pDeclaration);
}

void CParticleSystem::SetEffectParameters(ID3DXEffect* pEffect)
{
    const CParticleSystemType& t = *m_pType;
    const float fAge = GetTime() - m_fBirthTime;
    const D3DXVECTOR4 acceleration(t.Acceleration.x, t.Acceleration.y, t.Acceleration.z, 0);
    const D3DXVECTOR3& v = *GetVelocity();
    const D3DXVECTOR4 velocity(v.x, v.y, v.z, 1);
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    pEffect->SetFloat("fProgress", 1.0f);
    pEffect->SetVector("vecAcceleration", &acceleration);
    pEffect->SetVector("vecRandomVelocity", &m_vRandomVelocity);
    pEffect->SetVector("vecVelocity", &velocity);
    // Without TerrainZ the ground is put at the lowest float, below any height a particle can
    // reach.
    pEffect->SetFloat("fGroundLevel", t.TerrainZ ? m_fGroundOffset : -FLT_MAX);
    pEffect->SetFloat("fViewportHeight", float(m_nViewportHeight));
    // With no current camera the effect keeps the angle it was last given.
    if (pCamera)
        pEffect->SetFloat("fYViewAngle", pCamera->GetFieldOfView());
    // A cyclical system 5 seconds old passes 65, any other passes 5.
    pEffect->SetFloat("fElapsedTime", t.Cyclical ? fAge + kCyclicalHeadStart : fAge);
}

void CParticleSystem::RestoreDrawingStates(IDirect3DDevice9* pDevice)
{
    // These are fixed values, not the ones found before drawing, so code that runs next can't
    // count on its own earlier settings surviving.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Only additive particles changed the fog colour, but setting it again does no harm for the
    // rest.
    pDevice->SetRenderState(D3DRS_FOGCOLOR, CTerrain::GetFogColor());
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}
