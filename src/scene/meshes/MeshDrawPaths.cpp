// The ways a mesh's subsets are drawn: the sensor views' effect, the
// terrain's effect for terrain-coloured meshes, the mud effect, the
// lighting effect (with or without a normal map) and the fixed function
// stages, tried in that order. A missing effect falls through to
// the next way.
#include "scene/meshes/Mesh.h"

#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/MeshViewMode.h"
#include "scene/objects/GameObject.h"
#include "scene/render/ShaderParameters.h"
#include "scene/render/TextureCache.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

// The camera's sensor views: image intensifier and thermal picture.
constexpr int kViewModeNightVision = 2;
constexpr int kViewModeInfrared = 3;

const D3DCOLORVALUE kWhite = {1, 1, 1, 1};

D3DCAPS9 Caps(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps;
}

const char* NormalMapTechnique(IDirect3DDevice9* pDevice)
{
    const D3DCAPS9 caps = Caps(pDevice);
    const bool bModel2 =
        caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) && caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
    return bModel2 ? "NormalMap_2_0" : "NormalMap_1_1";
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

} // namespace

// The techniques come in a version for shader model 2.0 and a simpler one.
const char* CMesh::DefaultTechnique(IDirect3DDevice9* pDevice)
{
    return Caps(pDevice).VertexShaderVersion < D3DVS_VERSION(2, 0) ? "Default_1_1" : "Default_2_0";
}

// Terrain-coloured meshes draw with the terrain's own effect and layers, so
// that they take the ground's colours where they stand; without a layered
// terrain effect they take the ways below like any mesh.
CMesh::DrawChoice CMesh::ChooseDrawPath(IDirect3DDevice9* pDevice) const
{
    const DWORD flags = m_pProperties->m_dwFlags;
    const int nViewMode = CurrentViewMode();
    DrawChoice choice;
    if ((nViewMode == kViewModeNightVision || nViewMode == kViewModeInfrared) &&
        CGameObject::GetNightVisionEffect()) {
        choice.path = DrawPath::SensorView;
        choice.pEffect = CGameObject::GetNightVisionEffect();
        choice.pszTechnique = nViewMode == kViewModeInfrared ? "DefaultInfrared" : DefaultTechnique(pDevice);
        choice.pStage1 = s_pMudTexture;
    } else if ((flags & CMeshProperties::kChameleon) && CTerrain::HasEffect() && CGameObject::GetTerrainMottling() &&
               CTerrain::GetEffectResources().pEffect) {
        choice.path = DrawPath::Chameleon;
        choice.pEffect = CTerrain::GetEffectResources().pEffect;
        choice.pszTechnique = "CustomBitmap_2_0";
    } else if ((flags & CMeshProperties::kSpecularLighting) && (flags & CMeshProperties::kSpecularityMud) &&
               CGameObject::GetMeshEffect()) {
        choice.path = DrawPath::Mud;
        choice.pEffect = CGameObject::GetMeshEffect();
        choice.pszTechnique = DefaultTechnique(pDevice);
        choice.pStage1 = s_pMudTexture;
    } else if (CGameObject::GetLightsEffect()) {
        choice.path = DrawPath::Lights;
        choice.pEffect = CGameObject::GetLightsEffect();
        const bool bNormalMap = m_pNormalMap && (flags & CMeshProperties::kUseNormalMap);
        choice.pszTechnique = bNormalMap ? NormalMapTechnique(pDevice) : DefaultTechnique(pDevice);
        choice.pStage1 = bNormalMap ? m_pNormalMap : nullptr;
    }
    return choice;
}

DWORD CMesh::FirstSubset() const
{
    return m_nSelectedSubset < 0 ? 0 : DWORD(m_nSelectedSubset);
}

// One past the last subset drawn; a selected subset the mesh lacks draws
// nothing.
DWORD CMesh::EndSubset() const
{
    return m_nSelectedSubset < 0 ? m_dwMaterialCount : std::min<DWORD>(FirstSubset() + 1, m_dwMaterialCount);
}

const D3DMATERIAL9* CMesh::SubsetMaterial(DWORD nSubset, DrawPath path, D3DMATERIAL9* pScratch) const
{
    switch (path) {
    case DrawPath::SensorView:
        return &m_pWorkingMaterials[nSubset];
    case DrawPath::Chameleon:
        return CTerrain::GetMaterial();
    case DrawPath::Mud:
        // The mud shader lights every surface with a white highlight.
        *pScratch = m_pWorkingMaterials[nSubset];
        pScratch->Specular = kWhite;
        return pScratch;
    default:
        return m_bOverrideMaterial ? &m_OverrideMaterial : &m_pWorkingMaterials[nSubset];
    }
}

void CMesh::BindTerrainLayers(IDirect3DDevice9* pDevice)
{
    const CTerrain::EffectResources resources = CTerrain::GetEffectResources();
    for (DWORD stage = 0; stage < CTerrainLayerProfile::kLayerCount; ++stage)
        pDevice->SetTexture(stage, resources.pStage[stage]);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

void CMesh::DrawFixedFunction(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh)
{
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
    D3DMATERIAL9 scratch;
    for (DWORD i = FirstSubset(); i < EndSubset(); ++i) {
        pDevice->SetMaterial(SubsetMaterial(i, DrawPath::FixedFunction, &scratch));
        pDevice->SetTexture(0, m_pTextures[i] ? m_pTextures[i]->GetTexture() : nullptr);
        pMesh->DrawSubset(i);
    }
}

void CMesh::DrawWithEffect(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, const DrawChoice& choice,
                           const D3DXMATRIX& world)
{
    ID3DXEffect* pEffect = choice.pEffect;
    if (choice.path == DrawPath::SensorView)
        pDevice->SetTexture(1, choice.pStage1);
    if (choice.path == DrawPath::Lights && choice.pStage1) {
        pDevice->SetTexture(1, choice.pStage1);
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    if (choice.path == DrawPath::Chameleon)
        BindTerrainLayers(pDevice);
    pEffect->SetTechnique(choice.pszTechnique);
    UINT nPasses = 0;
    pEffect->Begin(&nPasses, 0);
    if (choice.path == DrawPath::Chameleon)
        CTerrain::SetLayerParameters(pEffect);
    for (DWORD i = FirstSubset(); i < EndSubset(); ++i)
        DrawSubset(pDevice, pMesh, i, choice, world);
    pEffect->End();
    if (choice.path == DrawPath::Chameleon) {
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        for (DWORD stage = 0; stage < CTerrainLayerProfile::kLayerCount; ++stage)
            pDevice->SetTexture(stage, nullptr);
    }
    if (choice.path == DrawPath::Mud)
        pDevice->SetTexture(1, nullptr);
    if (choice.path == DrawPath::Lights) {
        pDevice->SetTexture(1, nullptr);
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
}

void CMesh::DrawSubset(IDirect3DDevice9* pDevice, ID3DXMesh* pMesh, DWORD nSubset, const DrawChoice& choice,
                       const D3DXMATRIX& world)
{
    ID3DXEffect* pEffect = choice.pEffect;
    D3DMATERIAL9 scratch;
    const D3DXMATRIX identity = Identity();
    SetShaderParameters(SubsetMaterial(nSubset, choice.path, &scratch), &world, &identity, nullptr, pEffect,
                        m_fRadius, nullptr);
    IDirect3DTexture9* pTexture = m_pTextures[nSubset] ? m_pTextures[nSubset]->GetTexture() : nullptr;
    // The mud shader's textures go in before the pass starts, the others'
    // after; the pass takes whatever is bound at the draw either way.
    if (choice.path == DrawPath::Mud) {
        pDevice->SetTexture(0, pTexture);
        pDevice->SetTexture(1, choice.pStage1);
    }
    pEffect->BeginPass(0);
    // A terrain-coloured mesh keeps the terrain's layers instead of its own texture.
    if (choice.path != DrawPath::Mud && choice.path != DrawPath::Chameleon)
        pDevice->SetTexture(0, pTexture);
    if (choice.path == DrawPath::SensorView)
        pDevice->SetTexture(1, choice.pStage1);
    pMesh->DrawSubset(nSubset);
    pEffect->EndPass();
}
