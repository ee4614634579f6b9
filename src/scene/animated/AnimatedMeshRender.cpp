// Drawing an animated mesh for one object: the pose, the effect's
// parameters, the skinned containers and the bounding box.
#include "scene/animated/AnimatedMesh.h"

#include "buildings/BuildingVertex.h"
#include "environment/Lighting.h"
#include "scene/animated/AnimatedMeshProperties.h"
#include "scene/objects/GameObject.h"
#include "scene/render/ShaderParameters.h"
#include "scene/render/TextureCache.h"
#include "view/Camera.h"

#include <algorithm>
#include <climits>

namespace {

D3DXVECTOR4 LitColor(const D3DCOLORVALUE& c, float fBrightness, float fFactor)
{
    // Brightness is added before the clamp and the light factor applied after it, so a bright
    // figure still dims at night. A channel of 0.8 with brightness 0.3 and factor 0.5 gives 1.1,
    // clamped to 1, then 0.5. Alpha passes through unchanged.
    auto channel = [&](float v) { return std::clamp(v + fBrightness, 0.0f, 1.0f) * fFactor; };
    return D3DXVECTOR4(channel(c.r), channel(c.g), channel(c.b), c.a);
}

} // namespace

D3DXMATRIX CAnimatedMesh::ComputeWorldMatrix(const D3DXMATRIX* pObjectMatrix) const
{
    const float s = GetScalingFactor();
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, s, s, s);
    // Vectors are rows, so the product applies from left to right: scale, the record's own
    // orientation, then the object's placement.
    D3DXMATRIX world = scale * m_pProperties->m_matTransform * *pObjectMatrix;
    // Added after the product, so the lift is straight up in the world however the figure is
    // turned. A radius of 2, scale 1.5 and origin factor 0.5 lift it by 2 * 2 * 1.5 * 0.5 = 3.
    world._43 += 2 * m_fRadius * s * m_pProperties->m_fOriginFactor;
    return world;
}

void CAnimatedMesh::UpdateFrameMatrices(D3DXFRAME* pFrame, const D3DXMATRIX* pParent)
{
    // Siblings share pParent and are walked by the loop, children by recursion. A frame's combined
    // matrix must be finished before its children use it as their parent.
    for (; pFrame; pFrame = pFrame->pFrameSibling) {
        auto* frame = static_cast<ANIMATEDFRAME*>(pFrame);
        frame->CombinedTransformationMatrix = frame->TransformationMatrix * *pParent;
        UpdateFrameMatrices(frame->pFrameFirstChild, &frame->CombinedTransformationMatrix);
    }
}

void CAnimatedMesh::SetEffectParameters(const D3DXMATRIX* pObjectMatrix)
{
    const D3DXMATRIX world = ComputeWorldMatrix(pObjectMatrix);
    // The world matrix goes in as the root's parent, so the combined matrices already lead to
    // world space. This runs before the effect check, so the pose is updated even without an
    // effect.
    UpdateFrameMatrices(m_pFrameRoot, &world);
    if (!m_pEffect)
        return;
    CCamera* pCamera = CCamera::GetCurrentCamera();
    const int nViewMode = pCamera ? pCamera->GetViewMode() : 0;
    // View modes 2 and 3 have techniques of their own; other modes, and having no camera, use the
    // mesh's technique.
    m_pEffect->SetTechnique(nViewMode == 2 ? "NightVision20" : nViewMode == 3 ? "Infrared" : m_pszTechnique);
    const D3DXMATRIX* pLight = GetLightDirectionMatrix();
    const D3DXVECTOR4 light(pLight->_31, pLight->_32, pLight->_33, 1.0f);
    m_pEffect->SetVector("vecLight", &light);
    if (CGameObject::IsDistanceFogOn()) {
        m_pEffect->SetFloat("fFogEnd", CGameObject::GetFogEnd());
        // The reciprocal is worked out once here: an end of 1000 and a start of 600 give 1 / 400 =
        // 0.0025. The two distances must differ.
        m_pEffect->SetFloat("fRcpFogEndMinusFogStart", 1.0f / (CGameObject::GetFogEnd() - CGameObject::GetFogStart()));
    }
    m_pEffect->SetMatrix("matWorld", &world);
    // Without a camera the effect keeps the view matrices it was last given.
    if (pCamera) {
        const D3DXMATRIX worldView = world * *pCamera->GetViewMatrix();
        const D3DXMATRIX viewProj = *pCamera->GetViewMatrix() * *pCamera->GetProjectionMatrix();
        m_pEffect->SetMatrix("matWorldView", &worldView);
        m_pEffect->SetMatrix("matViewProj", &viewProj);
    }
    SetAdditionalLightParameters(&world, nullptr, m_pEffect, GetScaledRadius(), nullptr);
}

HRESULT CAnimatedMesh::Render(IDirect3DDevice9* pDevice)
{
    // Sets no world, view or light parameters itself, so SetEffectParameters has to run for this
    // object first. Without an effect nothing is drawn and the result is still 0.
    if (m_pEffect)
        DrawFrame(pDevice, m_pFrameRoot);
    return 0;
}

void CAnimatedMesh::DrawFrame(IDirect3DDevice9* pDevice, D3DXFRAME* pFrame)
{
    for (; pFrame; pFrame = pFrame->pFrameSibling) {
        if (pFrame->pMeshContainer)
            DrawMeshContainer(pDevice, static_cast<SKINNEDMESHCONTAINER*>(pFrame->pMeshContainer));
        DrawFrame(pDevice, pFrame->pFrameFirstChild);
    }
}

void CAnimatedMesh::DrawMeshContainer(IDirect3DDevice9* pDevice, SKINNEDMESHCONTAINER* c)
{
    // Only skinned containers are drawn here; a mesh without skin information or a blended mesh is
    // passed over.
    if (!c->pSkinInfo || !c->pBlendedMesh)
        return;
    // The parameter counts from zero: 3 influences per vertex are passed as 2.
    m_pEffect->SetInt("CurNumBones", int(c->NumInfluences) - 1);
    const float fBrightness = m_pProperties->GetBrightness();
    const float fAmbient = GetDaylight() * GetAmbientIntensity();
    const float fDirectional = GetDaylight() * GetDirectionalIntensity();
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(CGameObject::GetMipFilter()));
    const auto* combinations = static_cast<const D3DXBONECOMBINATION*>(c->pBoneCombinationBuf->GetBufferPointer());
    for (DWORD g = 0; g < c->NumAttributeGroups; ++g) {
        for (DWORD i = 0; i < c->NumPaletteEntries; ++i) {
            // UINT_MAX marks an unused palette slot. It keeps its old matrix, as this group's
            // vertices do not refer to it.
            const DWORD bone = combinations[g].BoneId[i];
            // The offset matrix takes a vertex from the mesh's space into the bone's, and the
            // bone's matrix then takes it to the current pose.
            if (bone != UINT_MAX)
                m_pBonePalette[i] = c->pBoneOffsetMatrices[bone] * *c->ppBoneMatrixPtrs[bone];
        }
        m_pEffect->SetMatrixArray("amPalette", m_pBonePalette, c->NumPaletteEntries);
        // An attribute beyond the table takes the last material: 5 with 3 materials becomes 2. The
        // container needs at least one material, as the subtraction is unsigned.
        const DWORD attribute = std::min(combinations[g].AttribId, c->NumMaterials - 1);
        const CTextureCache* pTexture = c->ppTextures[attribute];
        pDevice->SetTexture(0, pTexture ? pTexture->GetTexture() : nullptr);
        const D3DMATERIAL9& m = c->pMaterials[attribute].MatD3D;
        const D3DXVECTOR4 diffuse(m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a);
        const D3DXVECTOR4 ambient = LitColor(m.Ambient, fBrightness, fAmbient);
        const D3DXVECTOR4 lit = LitColor(m.Diffuse, fBrightness, fDirectional);
        m_pEffect->SetVector("materialDiffuse", &diffuse);
        m_pEffect->SetVector("TotalAmbient", &ambient);
        m_pEffect->SetVector("TotalDiffuse", &lit);
        UINT nPasses = 0;
        // The palette and colours are set before this because a parameter changed inside a pass
        // would need CommitChanges to take effect.
        m_pEffect->Begin(&nPasses, 0);
        for (UINT p = 0; p < nPasses; ++p) {
            m_pEffect->BeginPass(p);
            // The blended mesh's subsets are numbered by bone combination, so the group index goes
            // in here, not the material's attribute.
            c->pBlendedMesh->DrawSubset(g);
            m_pEffect->EndPass();
        }
        m_pEffect->End();
    }
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CAnimatedMesh::DrawBoundingBox(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld)
{
    if (!m_pBoxVertexBuffer || !s_pBoxIndexBuffer)
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The box is see-through, so it must not write depth and hide what is drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // A scale in pWorld would otherwise change the length of the normals and with it the lighting.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetTransform(D3DTS_WORLD, pWorld);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 0, 0.4f};
    material.Ambient = {0.5f, 0.5f, 0, 0.4f};
    pDevice->SetMaterial(&material);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(PNVERTEX::FVF);
    // No vertex shader selects the fixed pipeline, which is what uses the world transform and
    // material set above.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pBoxVertexBuffer, 0, sizeof(PNVERTEX));
    pDevice->SetIndices(s_pBoxIndexBuffer);
    // Six faces of four vertices each make 24, and two triangles per face make 12.
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
    // These states go back to fixed values, not to those found on entry; the blend factors,
    // material and world transform stay as set here.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
