// Drawing a missile: its mesh while it flies, and its smoke trail in the
// transparent pass, through the trail effect or, where shaders are not
// usable, fixed function with the trail rewritten on the CPU. Also the
// device objects every missile shares.
#include "aircraft/Missile.h"

#include "app/log/Log.h"
#include "environment/VoxelDrawing.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"
#include "platform/win/MessageBox.h"
#include "resources/MissileTexture.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"

// Shared by every missile, made in RestoreStaticDeviceObjects and dropped in
// ReleaseStaticDeviceObjects. A null s_pEffect is a working state: it sends the trail down the
// fixed-function path.
IDirect3DTexture9* CMissile::s_pTexture = nullptr;
IDirect3DVertexDeclaration9* CMissile::s_pDeclaration = nullptr;
ID3DXEffect* CMissile::s_pEffect = nullptr;

namespace {

constexpr int kEffectResource = 980;
// A ring is looked for in view within this radius of its first vertex.
constexpr float kRingViewRadius = 5.0f;

// The caps start zeroed, so if GetDeviceCaps fails both versions read as 0 and the answer is no.
bool HasShaderModel11(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps.PixelShaderVersion >= D3DPS_VERSION(1, 1);
}

// The strings must match the technique names inside the effect resource. An infrared view on a
// device without 2.0 vertex shaders, for example, picks "Infrared_1_1"; a view mode without its
// own case takes the default pair.
const char* TrailTechnique(IDirect3DDevice9* pDevice)
{
    const bool b20 = voxel::HasVertexShader20(pDevice);
    switch (voxel::CurrentViewMode()) {
    case CCamera::kViewModeNightVision: return b20 ? "NightVision_2_0" : "NightVision_1_1";
    case CCamera::kViewModeInfrared: return b20 ? "Infrared_2_0" : "Infrared_1_1";
    default: return b20 ? "Default_2_0" : "Default_1_1";
    }
}

// Built on the first call and kept for the whole run, so the returned pointer stays valid. White
// diffuse and ambient leave the light's colour untinted.
const D3DMATERIAL9* SharedMaterial()
{
    static D3DMATERIAL9 s_material = [] {
        D3DMATERIAL9 m{};
        m.Diffuse = {1, 1, 1, 1};
        m.Ambient = {1, 1, 1, 1};
        return m;
    }();
    return &s_material;
}

} // namespace

// The mesh stops being drawn at the explosion, but the trail goes on until its newest ring has
// outlived its lifespan.
void CMissile::Render(IDirect3DDevice9* pDevice)
{
    if (!m_bExploded && !m_bRound)
        CMeshObject::Render(pDevice);
    // The newest ring fades last, so once it is gone the whole trail is. With a lifespan of 3.25
    // and a last ring at time 10, nothing is queued after 13.25.
    if (GetTime() - m_fLastRingTime > m_Physics.VoxelLifespan)
        return;
    // The first ring of the outer tube seen decides: the trail is queued
    // once, at the missile's distance.
    for (int j = 0; j < m_nVertexCount; j += 6) {
        if (IsSphereInView(&m_StoredVertices[1][j].position, kRingViewRadius)) {
            QueueTransparent(GetDistanceToCamera());
            return;
        }
    }
}

// Sets the device state both halves share, draws them, then puts back the usual Direct3D values so
// that later drawing is not left with blending or clamped texture addressing.
void CMissile::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetTexture(0, s_pTexture);
    voxel::SetBlending(pDevice);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Without the effect no shader moves and ages the vertices, so the CPU must do it before the
    // buffers are drawn.
    if (!s_pEffect)
        UpdateTrailVertexBuffers();
    // The inner tube goes first, so the outer one blends over it.
    for (int h = 0; h < 2; ++h)
        DrawTrail(pDevice, h);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// Draws one tube from its own buffers. A half with a missing buffer is skipped, so a failed
// creation costs the trail but not the frame.
void CMissile::DrawTrail(IDirect3DDevice9* pDevice, int nHalf)
{
    if (!m_pVB[nHalf] || !m_pIB[nHalf])
        return;
    pDevice->SetIndices(m_pIB[nHalf]);
    pDevice->SetStreamSource(0, m_pVB[nHalf], 0, sizeof(TRAILVERTEX));
    const UINT nTriangles = UINT(m_nIndexCount / 3);
    // BuildRing already stores vertices in world space. The missile's own matrix here would
    // transform them a second time.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    if (s_pEffect) {
        if (s_pDeclaration)
            pDevice->SetVertexDeclaration(s_pDeclaration);
        else
            pDevice->SetFVF(kTrailFVF);
        SetShaderParameters(SharedMaterial(), &identity, &identity, nullptr, s_pEffect, 0, this);
        s_pEffect->SetTechnique(TrailTechnique(pDevice));
        s_pEffect->SetFloat("m_fTime", GetTime());
        s_pEffect->SetFloat("fLifespan", m_Physics.VoxelLifespan);
        // A round leaves no visible trail. Leaving before Begin means no End is owed.
        if (m_bRound)
            return;
        UINT nPasses = 0;
        s_pEffect->Begin(&nPasses, 0);
        for (UINT i = 0; i < nPasses; ++i) {
            s_pEffect->BeginPass(i);
            // Limited to the rings added so far; the buffers are allocated at full size and their
            // tail is unused. Each appended ring adds 36 indices, which is 12 triangles.
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0, nTriangles);
            s_pEffect->EndPass();
        }
        s_pEffect->End();
        return;
    }
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetFVF(kTrailFVF);
    // A vertex shader left bound by earlier drawing would bypass the world transform and the
    // material set here.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetMaterial(SharedMaterial());
    if (!m_bRound)
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nVertexCount), 0, nTriangles);
}

// Can be called repeatedly, since it makes just what is still null. A null device or a failed
// texture is an error; a failed declaration or effect is logged and the call still succeeds,
// because DrawTrail has a fallback for each.
HRESULT CMissile::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!s_pTexture && FAILED(voxel::CreateTexture(pDevice, MissileTrailTextureResource(), &s_pTexture))) {
        MessageBox(GetMainWindow(), "Failed to create Missile texture", "CMissile::RestoreStaticDeviceObjects()",
                   MB_OK);
        return E_FAIL;
    }
    if (!s_pDeclaration) {
        // The offsets must follow the layout of TRAILVERTEX, whose size is the stream's stride: 12
        // + 12 + 8 + 8 + 8 = 48 bytes. A change to the vertex has to be made here and in kTrailFVF
        // as well.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {0, 32, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            {0, 40, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
            D3DDECL_END(),
        };
        if (FAILED(pDevice->CreateVertexDeclaration(elements, &s_pDeclaration))) {
            voxel::Release(s_pDeclaration);
            LogPrint("FAILURE: CMissile::RestoreStaticDeviceObjects...create vertex declaration().");
        }
    }
    if (s_pEffect)
        return S_OK;
    if (!HasShaderModel11(pDevice)) {
        LogPrint("FAILURE: Missile FX. Vertex and/or pixel shaders not supported.");
    } else if (FAILED(D3DXCreateEffectFromResourceA(pDevice, nullptr, MAKEINTRESOURCEA(kEffectResource), nullptr,
                                                    nullptr, D3DXSHADER_DEBUG, nullptr, &s_pEffect, nullptr))) {
        voxel::Release(s_pEffect);
        LogPrint("FAILURE: Missile FX file from resource. Using Default shaders.");
    }
    return S_OK;
}

// RestoreStaticDeviceObjects rebuilds a member just when it is null, so the pointers must be null
// after this for a later restore to work.
void CMissile::ReleaseStaticDeviceObjects()
{
    voxel::Release(s_pTexture);
    voxel::Release(s_pDeclaration);
    voxel::Release(s_pEffect);
}
