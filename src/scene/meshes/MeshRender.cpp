// Drawing a mesh for one placed object: level of detail by screen share,
// the record's drawing flags, and the low-resolution box.
#include "scene/meshes/Mesh.h"

#include "app/log/Log.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/MeshViewMode.h"
#include "scene/objects/GameObject.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

#include <cmath>

namespace {

// Half of the 45-degree view that the screen share is measured against.
constexpr float kHalfViewAngle = 0.3925f;

const D3DMATERIAL9 kLoresMaterial = {
    {0.6f, 0.6f, 1.0f, 1.0f}, {0.12f, 0.12f, 0.2f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// Pixels of the surface being drawn into.
float TargetPixels(IDirect3DDevice9* pDevice)
{
    IDirect3DSurface9* pTarget = nullptr;
    // Zero pixels makes ChooseLod fall through to the last level, unless a threshold is negative.
    if (FAILED(pDevice->GetRenderTarget(0, &pTarget)) || !pTarget)
        return 0;
    D3DSURFACE_DESC desc;
    pTarget->GetDesc(&desc);
    // GetRenderTarget added a reference; without this release the surface would leak on every
    // call.
    pTarget->Release();
    return float(desc.Width) * float(desc.Height);
}

} // namespace

// Only the low-resolution view mode consults the two lores flags: invisible alone draws nothing,
// high resolution alone draws the full mesh, and neither or both draw the box. Of nRenderFlags
// only bit 0 is used, to ask for specular light.
void CMesh::Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld, DWORD nRenderFlags, float fOpacity)
{
    if (CurrentViewMode() == CCamera::kViewModeLowResolution) {
        const DWORD lores = m_pProperties->m_dwFlags &
                            (CMeshProperties::kLoresInvisible | CMeshProperties::kLoresHighResolution);
        if (lores == CMeshProperties::kLoresInvisible)
            return;
        if (lores != CMeshProperties::kLoresHighResolution) {
            RenderLowResolution(pDevice, pWorld);
            return;
        }
    }
    RenderHighResolution(pDevice, pWorld, (nRenderFlags & 1) != 0, fOpacity);
}

// Estimates the pixels an object covers from its distance and m_fRadius. With radius 10 at
// distance 100, w is about 82.8, ratio 0.121 and share 0.046, so a 1920 x 1080 target gives
// roughly 95,000 pixels.
int CMesh::CoveredPixels(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld) const
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // Without a current camera the distance is measured from the world origin.
    D3DXVECTOR3 eye(0, 0, 0);
    if (pCamera) {
        const D3DXMATRIX& m = *const_cast<CCamera*>(pCamera)->GetWorldMatrix();
        eye = D3DXVECTOR3(m._41, m._42, m._43);
    }
    const D3DXVECTOR3 toObject = D3DXVECTOR3(pWorld->_41, pWorld->_42, pWorld->_43) - eye;
    const float w = 2 * D3DXVec3Length(&toObject) * std::tan(kHalfViewAngle);
    // The share of the view covered by the bounding sphere's disc.
    const float ratio = w > 0 ? m_fRadius / w : 1.0f;
    float share = 3.14159265f * ratio * ratio;
    // Written as a negation so that NaN also ends as a full view. An object at the eye has w = 0
    // and ratio 1, and its share of 3.14 is cut to 1 here.
    if (!(share < 1))
        share = 1;
    return int(TargetPixels(pDevice) * share);
}

// Takes the first level whose threshold the pixel count exceeds, so it relies on thresholds
// running from high to low, as SortLODs leaves them. With thresholds 5000, 1000 and 0, a count of
// 3000 picks level 1; a count equal to a threshold does not pass it.
int CMesh::ChooseLod(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld) const
{
    const int pixels = CoveredPixels(pDevice, pWorld);
    int lod = kLodCount - 1;
    for (int i = 0; i < kLodCount; ++i) {
        if (pixels > m_pProperties->m_nMinimumPixels[i]) {
            lod = i;
            break;
        }
    }
    if (s_bLodOverride)
        lod = s_nLodOverride;
    return lod;
}

// A level without a mesh falls back to the next more detailed one: if 2 and 3 are empty, asking
// for 3 gives 1. The result is null only when level 0 is missing too, which RenderHighResolution
// rules out beforehand.
ID3DXMesh* CMesh::MeshForLod(int nLod) const
{
    for (int i = nLod; i > 0; --i)
        if (m_pLodMesh[i])
            return m_pLodMesh[i];
    return m_pLodMesh[0];
}

void CMesh::PrepareWorkingMaterials(float fOpacity)
{
    // Starting again from the adjusted materials on every draw keeps one object's opacity from
    // carrying over to the next object drawn with this mesh.
    m_pWorkingMaterials = m_pAdjustedMaterials;
    if (!(fOpacity < 1))
        return;
    for (D3DMATERIAL9& m : m_pWorkingMaterials) {
        // An alpha of zero stays zero, so fully transparent parts do not appear when the object
        // fades.
        if (m.Ambient.a > 0)
            m.Ambient.a = fOpacity;
        if (m.Diffuse.a > 0)
            m.Diffuse.a = fOpacity;
        if (m.Emissive.a > 0)
            m.Emissive.a = 0;
    }
}

// Sets the device states the record asks for, picks materials and level, draws, then puts the
// states back to fixed values rather than to those it found. A caller that needs other blend, fill
// or depth-write states must set them again afterwards.
void CMesh::RenderHighResolution(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld, bool bSpecular,
                                 float fOpacity)
{
    if (!m_pLodMesh[0])
        return;
    const DWORD flags = m_pProperties->m_dwFlags;
    if (CGameObject::GetShowWireframe()) {
        pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    }
    // Row vectors apply the left matrix first: the mesh gets its own orientation before the
    // object's placement.
    const D3DXMATRIX world = m_matTransform * *pWorld;
    if (flags & CMeshProperties::kDrawBackfaces)
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Chosen before the specular states because the path decides which setting governs them.
    const DrawChoice choice = ChooseDrawPath(pDevice);
    // A terrain-coloured mesh shines as the ground does: by the program's
    // setting, not by its own record.
    const bool bSpecularOn = choice.path == DrawPath::Chameleon
                                 ? CGameObject::GetSpecularEnabled() != 0
                                 : bSpecular && (flags & CMeshProperties::kSpecularLighting);
    if (bSpecularOn) {
        pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    }
    if (flags & CMeshProperties::kAlphaTest) {
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    }
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(CGameObject::GetMipFilter()));
    // Must come before the draw calls, which follow once the level is chosen.
    PrepareWorkingMaterials(fOpacity);
    ID3DXMesh* pMesh = MeshForLod(ChooseLod(pDevice, pWorld));

    pDevice->SetTransform(D3DTS_WORLD, &world);
    if (choice.pEffect)
        DrawWithEffect(pDevice, pMesh, choice, world);
    else
        DrawFixedFunction(pDevice, pMesh);

    pDevice->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    if (flags & CMeshProperties::kDrawBackfaces)
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    if (bSpecularOn)
        pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    // Reset whether or not this draw changed them, so nothing leaks into the next object.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
}

// Draws the box as 12 triangles over 24 vertices, four for each of six faces, so that each face
// can have its own normals. The 24-byte stride is a position and a normal of 12 bytes each.
void CMesh::RenderLowResolution(IDirect3DDevice9* pDevice, const D3DXMATRIX* pWorld)
{
    if (!m_pLoresVB || !s_pLoresIB) {
        // The flag is set after the first report, so a missing buffer does not fill the log on
        // every frame.
        if (!s_bLoresMissingReported)
            LogPrint("ERROR: Lores mesh missing in CMesh::RenderLowResolution()", false);
        s_bLoresMissingReported = true;
        return;
    }
    const D3DXMATRIX world = m_matTransform * *pWorld;
    pDevice->SetStreamSource(0, m_pLoresVB, 0, 24);
    pDevice->SetIndices(s_pLoresIB);
    // Otherwise the texture of the mesh drawn before would show on the box.
    pDevice->SetTexture(0, nullptr);
    if (ID3DXEffect* pEffect = CGameObject::GetLightsEffect()) {
        DrawLoresWithEffect(pDevice, pEffect, world);
        return;
    }
    // Scaling in the world matrix also stretches normals; without renormalizing, the lighting
    // would change with size.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetMaterial(&kLoresMaterial);
    pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    pDevice->SetVertexShader(nullptr);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}

// Relies on RenderLowResolution having set the vertex stream and the indices. The world matrix
// passed in already includes the mesh's own transform.
void CMesh::DrawLoresWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const D3DXMATRIX& world)
{
    pDevice->SetVertexDeclaration(s_pPositionNormalDecl);
    pEffect->SetTechnique(DefaultTechnique(pDevice));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Set before BeginPass, since later changes would need CommitChanges to reach the device.
    SetShaderParameters(&kLoresMaterial, &world, &identity, nullptr, pEffect, m_fRadius, nullptr);
    UINT nPasses = 0;
    // Flags of 0 make the effect save the device state here and restore it in End. Only pass 0 is
    // drawn, whatever nPasses says.
    pEffect->Begin(&nPasses, 0);
    pEffect->BeginPass(0);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
    pEffect->EndPass();
    pEffect->End();
}
