/*
 * Throws up, moves and draws one cloud of dirt points. The constructor fixes place, velocity and
 * colours; FrameMove then flies the cloud, lands it, fades it and deletes the object once it is
 * transparent, so a cloud must come from new and no pointer to it may be trusted after a step.
 * Render only decides whether the cloud is worth drawing and queues it; RenderTransparent does the
 * drawing, through an effect when there is one and the fixed pipeline otherwise. The texture,
 * point buffer and vertex declaration are static and shared by every cloud, so
 * RestoreStaticDeviceObjects has to run before the first draw.
 */
#include "vehicles/DirtEffect.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DX.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/Windows.h"
#include "resources/RaceTextures.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/ShaderParameters.h"
#include "terrain/Terrain.h"
#include "vehicles/EffectDevice.h"
#include "view/Camera.h"
#include "view/TargetSight.h"
#include "view/TextureStageDefaults.h"

#include <algorithm>
#include <cstring>

// Clouds alive now: the constructor adds one and the destructor takes it off.
int CDirtEffect::s_nCount = 0;
IDirect3DTexture9* CDirtEffect::s_pTexture = nullptr;
IDirect3DVertexBuffer9* CDirtEffect::s_pVB = nullptr;
IDirect3DVertexDeclaration9* CDirtEffect::s_pDeclaration = nullptr;

namespace {

constexpr const char* kDirtStaticCaption = "CDirtEffect::RestoreStaticDeviceObjects()";
constexpr const char* kDirtBufferCaption = "CDirtEffect::RestoreDeviceObjects()";
// The cloud rests this far below the ground surface.
constexpr float kRestDepth = 0.25f;
// The points lie in a square from -1 to 1 on both axes, so a corner is sqrt(2) from the centre;
// times m_fScale this gives the radius that bounds the points.
constexpr float kRadiusFactor = 1.4142f;

} // namespace

// The amount sets the point count: 0 gives 50 points, 0.5 gives 75 and 1 gives 100. The clamp
// keeps any other amount within the points the shared buffer holds.
CDirtEffect::CDirtEffect(const D3DXMATRIX* pWorld, const D3DXVECTOR3* pDirection, float fAmount)
    : CGameObject(0xFFFFFFFF), m_fAmount(fAmount), m_nPointCount(std::clamp(int(fAmount * 50 + 50), 0, kMaxPoints)),
      m_fFadeRate(RandomRange(0.32f, 0.4f))
{
    ++s_nCount;
    D3DMATERIAL9* m = GetMaterial();
    std::memset(m, 0, sizeof *m);
    // Diffuse and ambient alpha start equal and FrameMove lowers them together. At a fade rate of
    // 0.32 to 0.4 a second, 0.4 lasts 1 to 1.25 seconds after landing.
    m->Diffuse.a = 0.4f;
    m->Ambient = {0.8f, 0.8f, 0.3f, 0.4f};
    D3DXMatrixScaling(GetScaleMatrix(), m_fScale, m_fScale, 0);
    D3DXMATRIX& w = *GetWorldMatrix();
    w = *pWorld;
    // Starting on the surface puts the cloud kRestDepth above its resting height, so it does not
    // count as landed before it has leapt.
    w._43 = CTerrain::GetElevation(w._41, w._42);
    // Up, and back against the wheel's motion with some scatter.
    const float vz = RandomRange(10, 13);
    // Each random number has its own statement, which fixes the order they are drawn in; as
    // arguments of one call their order would be unspecified. With a wheel velocity of 1 along x,
    // a scatter of 0.25 and a factor of 10, the cloud gets 10 * (0.25 - 1) = -7.5.
    const float jy = RandomRange(-0.25f, 0.25f);
    const float ky = RandomRange(10, 20);
    const float jx = RandomRange(-0.25f, 0.25f);
    const float kx = RandomRange(10, 20);
    *GetVelocity() = D3DXVECTOR3(kx * (jx - pDirection->x), ky * (jy - pDirection->y), vz);
    RECT rc{};
    if (HWND hWnd = GetMainWindow())
        GetClientRect(hWnd, &rc);
    // Read once, here: a later change of the window's size does not reach this cloud. Without a
    // main window the height stays 0.
    m_nViewportHeight = int(rc.bottom - rc.top);
}

CDirtEffect::~CDirtEffect() { --s_nCount; }

// Moves the cloud with the velocity of the step before and only then changes that velocity. The
// object may be gone when this returns.
void CDirtEffect::FrameMove()
{
    const float dt = GetElapsedTime();
    m_fScale += dt * m_fScaleGrowth;
    m_fPointSize += dt * m_fPointGrowth;
    D3DXMatrixScaling(GetScaleMatrix(), m_fScale, m_fScale, 0);
    D3DXMATRIX& w = *GetWorldMatrix();
    D3DXVECTOR3& V = *GetVelocity();
    w._41 += dt * V.x;
    w._42 += dt * V.y;
    // The ground is sampled at the new x and y, so a cloud sliding over a slope follows it. The
    // downward speed is not cleared on landing, which keeps pressing the cloud onto its resting
    // height.
    const float fRest = CTerrain::GetElevation(w._41, w._42) - kRestDepth;
    if (fRest < w._43 + dt * V.z)
        w._43 += dt * V.z;
    else
        w._43 = fRest;
    // Comparing floats for equality works here because the branch above assigns this very value on
    // touching down.
    if (!m_bLanded && w._43 == fRest)
        m_bLanded = 1;
    D3DMATERIAL9* m = GetMaterial();
    if (m_bLanded) {
        m->Diffuse.a -= dt * m_fFadeRate;
        m->Ambient.a -= dt * m_fFadeRate;
        // Loses 3.5 times the speed per second: a step of 0.02 s keeps 93 percent. From about 0.29
        // s on the factor would turn negative and throw the cloud backwards, hence the floor of 0.
        const float fSlow = std::max(0.0f, 1 - 3.5f * dt);
        V.x *= fSlow;
        V.y *= fSlow;
    }
    V.z -= 3 * CMeshProperties::GetGravity() * dt;
    if (m->Diffuse.a <= 0 || m->Ambient.a < 0)
        delete this;
}

// Draws nothing itself: a cloud that passes the tests is queued with its distance to the camera.
void CDirtEffect::Render(IDirect3DDevice9*)
{
    if (raceeffects::IsLowResolutionView())
        return;
    const D3DXMATRIX& w = *GetWorldMatrix();
    const D3DXVECTOR3 centre(w._41, w._42, w._43);
    // Thrown back toward a chase camera, a cloud before the vehicle it
    // follows would hide what the player steers. Each sprite stands about
    // its point size across in the world.
    if (targetsight::HidesTheTarget(centre, m_fScale * kRadiusFactor + m_fPointSize / 2))
        return;
    if (IsSphereInView(&centre, m_fScale * kRadiusFactor))
        QueueTransparent(GetDistanceToCamera());
}

void CDirtEffect::RenderTransparent(IDirect3DDevice9* pDevice)
{
    using raceeffects::FloatToDword;
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const float fFov = pCamera ? pCamera->GetFieldOfView() : 0.785f;
    pDevice->SetTexture(0, s_pTexture);
    // Faded through the material's alpha, whatever the terrain left.
    ModulateTextureByVertexColour(pDevice);
    pDevice->SetStreamSource(0, s_pVB, 0, 3 * sizeof(float));
    // The sprites overlap, so they must not write depth, or the nearer parts of one would cut
    // holes in others drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    // A narrower view magnifies the sprites: half the field of view doubles the size. Direct3D
    // takes floating-point render states as the bits of a DWORD, hence the conversion.
    pDevice->SetRenderState(D3DRS_POINTSIZE, FloatToDword(0.785f / fFov * m_fPointSize));
    pDevice->SetRenderState(D3DRS_POINTSIZE_MIN, FloatToDword(1.0f));
    pDevice->SetRenderState(D3DRS_POINTSCALE_A, FloatToDword(0.0f));
    pDevice->SetRenderState(D3DRS_POINTSCALE_B, FloatToDword(0.0f));
    // With A and B at 0 and C at 1, Direct3D makes a sprite viewport height * size / distance
    // pixels wide: size 2 at distance 20 in a 600-pixel view gives 60.
    pDevice->SetRenderState(D3DRS_POINTSCALE_C, FloatToDword(1.0f));
    ID3DXEffect* pNight = GetNightVisionEffect();
    if (pCamera && pCamera->GetViewMode() == CCamera::kViewModeNightVision && pNight)
        DrawPoints(pDevice, pNight, "DirtEffect", fFov);
    if (ID3DXEffect* pLights = GetLightsEffect()) {
        DrawPoints(pDevice, pLights, raceeffects::VersionedTechnique(pDevice, "Dirt_1_1", "Dirt_2_0"), fFov);
    } else {
        // Scale comes first, so the cloud spreads about its own centre and not about the world's
        // origin.
        D3DXMATRIX world;
        D3DXMatrixMultiply(&world, GetScaleMatrix(), GetWorldMatrix());
        pDevice->SetTransform(D3DTS_WORLD, &world);
        pDevice->SetMaterial(GetMaterial());
        pDevice->SetFVF(D3DFVF_XYZ);
        pDevice->SetVertexShader(nullptr);
        pDevice->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(m_nPointCount));
    }
    // These states belong to the device, not the cloud, and would spill into whatever is drawn
    // next. The blend factors are left as set, with blending itself off.
    pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_POINTSIZE, FloatToDword(1.0f));
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

// Draws the first m_nPointCount points of the shared buffer with the named technique. The texture,
// stream and render states must already be set by RenderTransparent.
void CDirtEffect::DrawPoints(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique, float fFov)
{
    pDevice->SetVertexDeclaration(s_pDeclaration);
    SetShaderParameters(GetMaterial(), GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect,
                        m_fScale * kRadiusFactor, nullptr);
    pEffect->SetFloat("fYViewAngle", fFov);
    // The shader receives height times point size as one product, 600 * 2 = 1200 for instance, so
    // the growing size needs no parameter of its own.
    pEffect->SetFloat("fViewportHeight", float(m_nViewportHeight) * m_fPointSize);
    raceeffects::DrawWithTechnique(pEffect, pszTechnique,
                                   [&] { pDevice->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(m_nPointCount)); });
}

// Creates only what is still missing, so repeated calls are cheap and a call after a failure tries
// the missing piece again. Whatever was created before the failure is kept.
HRESULT CDirtEffect::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    HRESULT hr = S_OK;
    if (!s_pTexture) {
        const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;
        hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, DirtTextureResource(), D3DX_DEFAULT, D3DX_DEFAULT,
            D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, 0, nullptr, nullptr, &s_pTexture);
        if (FAILED(hr)) {
            s_pTexture = nullptr;
            return raceeffects::Fail(hr, "Failed to create dirt effect texture", kDirtStaticCaption);
        }
    }
    if (!s_pVB) {
        // One random pattern, made once for all clouds; a cloud with fewer points draws the front
        // part of the same pattern.
        float points[kMaxPoints][3];
        for (auto& p : points) {
            p[1] = RandomRange(-1, 1);
            p[0] = RandomRange(-1, 1);
            p[2] = 0;
        }
        hr = raceeffects::CreateFilledVertexBuffer(pDevice, points, sizeof points, D3DFVF_XYZ, &s_pVB,
                                                   "Failed to create vertex buffer for dirt effect.",
                                                   "Failed to lock vertex buffer for dirt effect.", kDirtBufferCaption);
        if (FAILED(hr))
            return hr;
    }
    if (!s_pDeclaration) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
        hr = pDevice->CreateVertexDeclaration(elements, &s_pDeclaration);
        if (FAILED(hr)) {
            SafeRelease(s_pDeclaration);
            LogPrint("FAILURE: Dirt Effect CreateVertexDeclaration().");
        }
    }
    return hr;
}

// Any single cloud's InvalidateDeviceObjects or DeleteDeviceObjects ends here and drops the
// resources of all clouds; they must be restored before the next draw.
void CDirtEffect::InvalidateStaticDeviceObjects()
{
    SafeRelease(s_pVB);
    SafeRelease(s_pTexture);
    SafeRelease(s_pDeclaration);
}
