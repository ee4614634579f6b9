// Drawing a building: textured in the normal view, through the night-vision
// effect in the sensor views, and as five flat faces coloured by photo-op
// and threat status in the data-fusion view, with the selection outline.
#include "buildings/Building.h"

#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

namespace {

// The fields run diffuse, ambient, specular, emissive, power. This material glows with nothing of
// its own, so its brightness follows the lights, while the photo-op and threat materials below
// carry their hue in the emissive term and keep it on faces turned away from the light.
const D3DMATERIAL9 kDefaultFace = {{0.6f, 0.6f, 1.0f, 1.0f}, {0.12f, 0.12f, 0.2f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
const D3DMATERIAL9 kPhotoOpFace = {{0.4f, 0.4f, 0.4f, 1.0f}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, {0.4f, 0.4f, 0, 1.0f}, 0};
const D3DMATERIAL9 kPotentialThreat = {
    {0.4f, 0.4f, 0.4f, 1.0f}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, {0.6f, 0.3f, 0, 1.0f}, 0};
const D3DMATERIAL9 kKnownThreat = {{0.4f, 0.4f, 0.4f, 1.0f}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, {0.8f, 0, 0, 1.0f}, 0};
const D3DMATERIAL9 kOutline = {{0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, {0, 0, 0, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 0};

// The photo-op bit of each face of the face box, in its order -X, +X, -Y,
// +Y, roof.
constexpr int kFaceBoxPhotoOpBits[CBuilding::kFaceCount] = {
    BldgDesc::kPhotoOpNegX, BldgDesc::kPhotoOpPosX, BldgDesc::kPhotoOpNegY, BldgDesc::kPhotoOpPosY,
    BldgDesc::kPhotoOpRoof};

// Chooses by the pixel shader version the device reports: 2.0 or higher gets the first name, and a
// device with 1.4 gets the second. Both results are string literals, so callers may hold the
// pointer without owning it.
const char* LightsTechnique(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? "Default_2_0" : "Default_1_1";
}

} // namespace

// The order of the tests is the priority: a photo-op mark on this face beats a threat, and a known
// threat beats a potential one. The threat bits count for the whole building, the photo-op bit for
// one face. With kKnownThreat and kPhotoOpPosX set, the +X face gets kPhotoOpFace and the other
// four get kKnownThreat. The reference is to a constant of this file, so RenderFaces can pass on
// its address.
const D3DMATERIAL9& CBuilding::GetFaceMaterial(int nFlags, int nPhotoOpBit)
{
    if (nFlags & nPhotoOpBit)
        return kPhotoOpFace;
    if (nFlags & BldgDesc::kKnownThreat)
        return kKnownThreat;
    if (nFlags & BldgDesc::kPotentialThreat)
        return kPotentialThreat;
    return kDefaultFace;
}

void CBuilding::Render(IDirect3DDevice9* pDevice)
{
    // Leaves before any device state is touched, so nothing has to be put back when there is no
    // mesh yet or the bounding sphere is out of view.
    if (!m_pVB || !IsSphereInView(&m_vBoundCenter, m_fBoundRadius))
        return;
    pDevice->SetRenderState(D3DRS_FILLMODE, GetShowWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    // Without a current camera the mode counts as 0, the textured view.
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const int nViewMode = pCamera ? pCamera->GetViewMode() : 0;
    // Either effect may be null, and the branches below fall back accordingly: a sensor view
    // without its effect ends in RenderFaces, because its mode is not 0, and mode 0 without the
    // lights effect is drawn textured through the fixed pipeline.
    ID3DXEffect* pNightVision = GetNightVisionEffect();
    ID3DXEffect* pLights = GetLightsEffect();
    // Our night-vision effect has its plain technique in the two shader
    // versions only, like the lights effect; a name it lacks would leave
    // whatever technique was set before in force.
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) && pNightVision)
        RenderTextured(pDevice, pNightVision,
                       nViewMode == CCamera::kViewModeNightVision ? LightsTechnique(pDevice) : "DefaultInfrared");
    else if (nViewMode == 0 && pLights)
        RenderTextured(pDevice, pLights, LightsTechnique(pDevice));
    else if (nViewMode != 0)
        RenderFaces(pDevice);
    else
        RenderTextured(pDevice, nullptr, nullptr);
    // Puts solid filling back on every branch, or a wireframe setting would carry over to whatever
    // is drawn next.
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

// Measures to the centre of the bounding sphere, not to the nearest wall, and reports true in
// every case.
bool CBuilding::GetOpaqueDrawDistance(float* pfDistance)
{
    *pfDistance = GetDistanceToCamera(m_vBoundCenter);
    return true;
}

// A null effect selects the fixed pipeline, and the technique name then goes unused. The second
// half of the swatch test matters when the night-vision effect is itself null: the comparison
// alone would take the fixed pipeline for the sensor effect and drop the colours.
void CBuilding::RenderTextured(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique)
{
    // The colour swatch of the second coordinate multiplies the tile, except
    // through the sensor effect, which takes the tile alone.
    const bool bSwatch = pEffect != GetNightVisionEffect() || !pEffect;
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(BUILDINGVERTEX));
    pDevice->SetIndices(m_pIB);
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    if (bSwatch) {
        // The same atlas is bound a second time, so that stage 1 can look up the swatch while
        // stage 0 looks up the tile.
        pDevice->SetTexture(1, s_pTexture);
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    const UINT nTriangles = UINT(m_nIndexCount / 3);
    if (pEffect) {
        pDevice->SetVertexDeclaration(s_pDecl);
        SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect, m_fBoundRadius,
                            nullptr);
        pEffect->SetTechnique(pszTechnique);
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        // The effect decides how many passes it needs, and the whole mesh is drawn once in each.
        for (UINT i = 0; i < nPasses; ++i) {
            pEffect->BeginPass(i);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0, nTriangles);
            pEffect->EndPass();
        }
        pEffect->End();
    } else {
        pDevice->SetMaterial(GetMaterial());
        pDevice->SetVertexShader(nullptr);
        pDevice->SetFVF(BUILDINGVERTEX::FVF);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0, nTriangles);
    }
    // The mip filter and stage 1 go back to their resting state. A stage 1 left on would multiply
    // later draws by the atlas.
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    if (bSwatch) {
        pDevice->SetTexture(1, nullptr);
        pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
}

// The face box has 20 vertices, four to a face, and six indices to a face. Face k therefore starts
// at index 6 * k and takes two triangles: the roof, k = 4, starts at 24. Faces are drawn one by
// one because each may need another material.
void CBuilding::RenderFaces(IDirect3DDevice9* pDevice)
{
    pDevice->SetTexture(0, nullptr);
    pDevice->SetStreamSource(0, m_pFaceVB, 0, sizeof(PNVERTEX));
    pDevice->SetIndices(s_pFaceIB);
    ID3DXEffect* pLights = GetLightsEffect();
    if (pLights && s_pFaceDecl) {
        pDevice->SetVertexDeclaration(s_pFaceDecl);
        pLights->SetTechnique(LightsTechnique(pDevice));
        for (int k = 0; k < kFaceCount; ++k) {
            // The material reaches the effect as parameters, so it is set before Begin; changed
            // inside a pass it would need a CommitChanges call to take effect.
            SetShaderParameters(&GetFaceMaterial(m_Desc.Flags, kFaceBoxPhotoOpBits[k]), GetWorldMatrix(),
                                GetScaleMatrix(), nullptr, pLights, m_fBoundRadius, nullptr);
            UINT nPasses = 0;
            pLights->Begin(&nPasses, 0);
            pLights->BeginPass(0);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 20, UINT(6 * k), 2);
            pLights->EndPass();
            pLights->End();
        }
    } else {
        pDevice->SetVertexShader(nullptr);
        pDevice->SetFVF(PNVERTEX::FVF);
        for (int k = 0; k < kFaceCount; ++k) {
            pDevice->SetMaterial(&GetFaceMaterial(m_Desc.Flags, kFaceBoxPhotoOpBits[k]));
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 20, UINT(6 * k), 2);
        }
    }
    // The outline comes last because it replaces the stream, the indices and the material that the
    // faces use.
    if (GetSelected() == this)
        RenderOutline(pDevice);
}

// Draws eight lines over eight bare positions, with the world matrix that Render has set. The
// vertices have no normals, so lights add nothing to them, and the white comes from the emissive
// term of kOutline. The vertex shader is cleared because an effect may have been used for the
// faces.
void CBuilding::RenderOutline(IDirect3DDevice9* pDevice)
{
    pDevice->SetMaterial(&kOutline);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetStreamSource(0, m_pOutlineVB, 0, sizeof(D3DXVECTOR3));
    pDevice->SetIndices(s_pOutlineIB);
    pDevice->DrawIndexedPrimitive(D3DPT_LINELIST, 0, 0, 8, 0, 8);
}
