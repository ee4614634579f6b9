/*
 * Shows an expanding, fading ring and deletes it once its lifetime is over. FrameMove grows the
 * radius and lowers the material's alpha, Render culls the ring and queues it, and
 * RenderTransparent draws it later from that queue. The static vertex buffer holds a ring of
 * radius 1, so an object's size comes from its scale matrix and its fade from its material.
 * RestoreStaticDeviceObjects has to succeed before there is anything to draw.
 */
#include "environment/Shockwave.h"

#include "environment/VoxelDrawing.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "resources/VoxelTextures.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"
#include "view/TextureStageDefaults.h"

#include <cmath>

namespace {

constexpr const char* kStaticCaption = "CShockwave::RestoreStaticDeviceObjects()";

// One segment of the ring, radii 1 (v 0) to 0.5 (v 1): two triangles.
void FillSegment(voxel::QUADVERTEX* v, int i)
{
    // The step is 360 / 12 = 30 degrees, so segment 3 runs from 90 to 120 degrees. A segment ends
    // at the angle where the next one begins, which leaves no gap between them.
    const float a = kTwoPi / CShockwave::kSegments;
    const float c0 = std::cos(float(i) * a), s0 = std::sin(float(i) * a);
    const float c1 = std::cos(float(i + 1) * a), s1 = std::sin(float(i + 1) * a);
    // Values run position, normal, u, v. The normal points straight up, and u goes from 0 to 1
    // within one segment, so the texture repeats 12 times around the ring.
    v[0] = {c0, s0, 0, 0, 0, 1, 0, 0};
    v[1] = {c1, s1, 0, 0, 0, 1, 1, 0};
    v[2] = {0.5f * c1, 0.5f * s1, 0, 0, 0, 1, 1, 1};
    v[3] = {c0, s0, 0, 0, 0, 1, 0, 0};
    v[4] = {0.5f * c1, 0.5f * s1, 0, 0, 0, 1, 1, 1};
    v[5] = {0.5f * c0, 0.5f * s0, 0, 0, 0, 1, 0, 1};
}

} // namespace

IDirect3DTexture9* CShockwave::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CShockwave::s_pVB = nullptr;

CShockwave::CShockwave(const D3DXMATRIX* pSource) : CGameObject(0xFFFFFFFF), m_fBirthTime(GetTime())
{
    // Only the translation is taken over, so the ring lies level however the source is rotated.
    D3DXMatrixTranslation(GetWorldMatrix(), pSource->_41, pSource->_42, pSource->_43);
    D3DXMatrixScaling(GetScaleMatrix(), m_fScale, m_fScale, 1);
}

void CShockwave::FrameMove()
{
    // At an age of 0.1 s the alpha is 1 - 0.1 / 0.4 = 0.75 and the radius has grown from 1 to
    // about 21.
    const float fAge = GetTime() - m_fBirthTime;
    m_fScale += kGrowthRate * GetElapsedTime();
    D3DMATERIAL9* m = GetMaterial();
    m->Diffuse.a = m->Ambient.a = 1 - fAge / kLifetime;
    // Deleting must stay the last step, as no member may be touched afterwards. It also means a
    // shock wave has to be created with new.
    if (fAge > kLifetime)
        delete this;
}

void CShockwave::Render(IDirect3DDevice9*)
{
    if (voxel::CurrentViewMode() == CCamera::kViewModeLowResolution)
        return;
    D3DXVECTOR3 position;
    GetPosition(&position);
    // The buffer's ring has outer radius 1, so the scale doubles as the radius of the bounding
    // sphere.
    if (IsSphereInView(&position, m_fScale))
        QueueTransparent(GetDistanceToCamera());
}

void CShockwave::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetStreamSource(0, s_pVB, 0, sizeof(voxel::QUADVERTEX));
    pDevice->SetTexture(0, s_pTexture);
    // The ring fades through its material's alpha, whatever the terrain left.
    ModulateTextureByVertexColour(pDevice);
    // FrameMove changes only m_fScale, so the matrix is brought up to date here before either
    // branch uses it.
    D3DXMatrixScaling(GetScaleMatrix(), m_fScale, m_fScale, 1);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Without a loaded effect, night vision falls back to the fixed-function branch.
    ID3DXEffect* pEffect = GetNightVisionEffect();
    if (voxel::CurrentViewMode() == CCamera::kViewModeNightVision && pEffect) {
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect, 0, nullptr);
        voxel::DrawPasses(pEffect, pDevice, voxel::NightVisionTransparency(pDevice), D3DPT_TRIANGLELIST,
                          2 * kSegments);
    } else {
        D3DXMATRIX transform;
        // Scale comes first, then world: the other order would scale the ring's position as well.
        D3DXMatrixMultiply(&transform, GetScaleMatrix(), GetWorldMatrix());
        pDevice->SetTransform(D3DTS_WORLD, &transform);
        pDevice->SetMaterial(GetMaterial());
        pDevice->SetFVF(voxel::kQuadFVF);
        pDevice->SetVertexShader(nullptr);
        pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * kSegments);
    }
    // Later draws share this device, so the changed states are put back. The blend factors stay as
    // set, the same pair that CSkyObject leaves behind.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

HRESULT CShockwave::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    if (!s_pVB) {
        // 12 segments of 6 vertices make 72 vertices, drawn as 24 triangles.
        const UINT nBytes = kSegments * 6 * sizeof(voxel::QUADVERTEX);
        if (FAILED(pDevice->CreateVertexBuffer(nBytes, 0, voxel::kQuadFVF, D3DPOOL_DEFAULT, &s_pVB, nullptr))) {
            voxel::Release(s_pVB);
            MessageBox(nullptr, "Failed to create vertex buffer for Shockwave.", kStaticCaption, MB_OK);
            return E_FAIL;
        }
        voxel::QUADVERTEX* v = nullptr;
        if (FAILED(s_pVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
            // An unfilled buffer left here would pass the s_pVB test on the next call and be
            // drawn.
            voxel::Release(s_pVB);
            MessageBox(nullptr, "Failed to lock vertex buffer for Shockwave.", kStaticCaption, MB_OK);
            return E_FAIL;
        }
        for (int i = 0; i < kSegments; ++i)
            FillSegment(v + 6 * i, i);
        s_pVB->Unlock();
    }
    if (!s_pTexture) {
        // A failure here keeps the finished vertex buffer, so the next call has only the texture
        // left to make.
        const HRESULT hr = voxel::CreateTexture(pDevice, ShockwaveRingResource(), &s_pTexture);
        if (FAILED(hr)) {
            MessageBox(nullptr, "Failed to create texture", "CShockwave::RestoreDeviceObjects()", MB_OK);
            return hr;
        }
    }
    return S_OK;
}

// This takes the resources from all shock waves, even when it is reached through one object's
// DeleteDeviceObjects. Default-pool buffers must be gone before the device can be reset.
void CShockwave::InvalidateStaticDeviceObjects()
{
    voxel::Release(s_pTexture);
    voxel::Release(s_pVB);
}
