// The light's device objects and drawing: the icon cone, the night-vision
// halo and each spotlight's volume cone for the shadow pass.
#include "environment/Light.h"

#include "app/log/Log.h"
#include "environment/ViewMode.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "resources/LightTextures.h"
#include "scene/render/ShaderParameters.h"
#include "scene/render/StencilVolumeDraw.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Null means "not created yet" for all six: RestoreStaticDeviceObjects tests these pointers to
// decide what to make. The buffers behind them are in D3DPOOL_DEFAULT, so Direct3D refuses a
// device reset until they are released.
IDirect3DTexture9* CLight::s_pIconTexture = nullptr;
IDirect3DTexture9* CLight::s_pSelectedIconTexture = nullptr;
IDirect3DTexture9* CLight::s_pHaloTexture = nullptr;
IDirect3DVertexBuffer9* CLight::s_pIconVB = nullptr;
IDirect3DIndexBuffer9* CLight::s_pIconIB = nullptr;
IDirect3DVertexBuffer9* CLight::s_pHaloVB = nullptr;

namespace {

// These counts fix kConeVertices and kConeIndices. The apex, 16 x 2 side vertices and 16 base
// vertices make 49; 16 side triangles and 14 base triangles make 30, or 90 indices. Changing the
// number of sides means changing both constants in the header.
constexpr int kConeSides = 16;
constexpr UINT kConeTriangles = CLight::kConeIndices / 3;
// The icon cone: 3 long, opening 0.3 radians from its axis.
constexpr float kIconLength = 3.0f;
const float kIconConeRadius = 3.0f * std::sin(0.3f);
// The halo's side is Range / 10: the quad spans -1..1, scaled by Range / 20.
constexpr float kHaloScaleDivisor = 20.0f;
// A cone opening wider than this would have no base.
constexpr float kWidestHalfCone = 1.55f;

const D3DMATERIAL9 kIconMaterial = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, 0};
// Black diffuse and ambient with white emissive: the halo shows its texture at full brightness
// whatever lights are set, while the icon above is shaded by them.
const D3DMATERIAL9 kHaloMaterial = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, 0};

// Clearing the pointer makes a second release harmless and lets the restore functions see that the
// object has to be made again.
template <class T>
void ReleaseAndClear(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// Passes the code through unchanged, so a failing step can log and return in one statement.
HRESULT Logged(HRESULT hr, const char* pszContext)
{
    LogD3DError(hr, pszContext, true);
    return hr;
}

// A cone's buffers, made and filled; the texts name the failing step.
HRESULT CreateCone(IDirect3DDevice9* pDevice, float r, float h, IDirect3DVertexBuffer9** ppVB,
                   IDirect3DIndexBuffer9** ppIB)
{
    // Leaves either both buffers or neither. Callers test only the vertex buffer to see whether a
    // cone exists, so every failure after this call has to release it again.
    HRESULT hr = pDevice->CreateVertexBuffer(CLight::kConeVertices * sizeof(CLight::LIGHTVERTEX), 0, CLight::kFVF,
                                             D3DPOOL_DEFAULT, ppVB, nullptr);
    if (FAILED(hr))
        return Logged(hr, "CreateVertexBuffer() in CLight::RestoreDeviceObjects()");
    CLight::LIGHTVERTEX vertices[CLight::kConeVertices];
    WORD indices[CLight::kConeIndices];
    CLight::FillCone(r, h, vertices, indices);
    void* data = nullptr;
    if (FAILED(hr = (*ppVB)->Lock(0, 0, &data, 0))) {
        ReleaseAndClear(*ppVB);
        return Logged(hr, "m_pVB->Lock() in CLight::RestoreDeviceObjects()");
    }
    // The arrays match the buffers' sizes exactly: 49 x 32 = 1568 bytes here and 90 x 2 = 180
    // bytes for the indices.
    std::memcpy(data, vertices, sizeof(vertices));
    (*ppVB)->Unlock();
    if (FAILED(hr = pDevice->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, ppIB, nullptr))) {
        ReleaseAndClear(*ppVB);
        return Logged(hr, "Creating index buffer in CLight::RestoreDeviceObjects()");
    }
    if (FAILED(hr = (*ppIB)->Lock(0, 0, &data, 0))) {
        ReleaseAndClear(*ppVB);
        ReleaseAndClear(*ppIB);
        return Logged(hr, "Locking index buffer in CLight::RestoreDeviceObjects()");
    }
    std::memcpy(data, indices, sizeof(indices));
    (*ppIB)->Unlock();
    return S_OK;
}

HRESULT CreateTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture)
{
    // The mirror flags make the filter reflect texels at the picture's edges instead of wrapping
    // to the opposite side. The same filter serves for resizing and for the mip chain, which
    // D3DX_DEFAULT asks for in full.
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;
    const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, pszResource, D3DX_DEFAULT, D3DX_DEFAULT,
        D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter, filter, 0, nullptr, nullptr, ppTexture);
    if (FAILED(hr)) {
        *ppTexture = nullptr;
        return Logged(hr, "D3DXCreateTextureFromResourceEx() in CLight::RestoreDeviceObjects()");
    }
    return S_OK;
}

HRESULT CreateHaloQuad(IDirect3DDevice9* pDevice, IDirect3DVertexBuffer9** ppVB)
{
    if (FAILED(pDevice->CreateVertexBuffer(4 * sizeof(CLight::LIGHTVERTEX), 0, CLight::kFVF, D3DPOOL_DEFAULT, ppVB,
                                           nullptr))) {
        MessageBox(nullptr, "Failed to create halo vertex buffer", "CLight::RestoreStaticDeviceObjects()", MB_OK);
        return E_FAIL;
    }
    const D3DXVECTOR3 n(0, 0, -1);
    const CLight::LIGHTVERTEX quad[4] = {{{-1, 1, 0}, n, 0, 0}, {{1, 1, 0}, n, 1, 0}, {{1, -1, 0}, n, 1, 1},
                                         {{-1, -1, 0}, n, 0, 1}};
    void* data = nullptr;
    if (FAILED((*ppVB)->Lock(0, 0, &data, 0))) {
        ReleaseAndClear(*ppVB);
        MessageBox(nullptr, "Failed to lock halo vertex buffer", "CLight::RestoreDeviceObjects()", MB_OK);
        return E_FAIL;
    }
    std::memcpy(data, quad, sizeof(quad));
    (*ppVB)->Unlock();
    return S_OK;
}

D3DXVECTOR3 Position(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

} // namespace

// Writes exactly kConeVertices vertices and kConeIndices indices, so both arrays must be at least
// that long. Side and base together form a closed surface with all triangles wound to face
// outward; the stencil counting of DrawLightVolume depends on both.
void CLight::FillCone(float r, float h, LIGHTVERTEX* pVertices, WORD* pIndices)
{
    auto rim = [r, h](int k) {
        const float a = 2 * D3DX_PI * float(k) / kConeSides;
        return D3DXVECTOR3(r * std::cos(a), r * std::sin(a), h);
    };
    // All 16 side triangles share this apex, so it has no single normal and gets a zero one. The
    // constant texture coordinates give the whole side one spot in the texture's right half; the
    // base uses one in the left half.
    pVertices[0] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0.75f, 0.5f};
    WORD v = 1;
    int i = 0;
    for (int k = 0; k < kConeSides; ++k) {
        // Neighbouring sides do not share rim vertices, so each side keeps its own flat normal.
        // For k = 15, rim(16) is a full turn and meets rim(0) again, which closes the surface.
        const D3DXVECTOR3 p = rim(k), q = rim(k + 1);
        D3DXVECTOR3 n;
        // Next rim point cross this one, in that order, points away from the axis; swapping them
        // would turn the normals inward.
        D3DXVec3Cross(&n, &q, &p);
        D3DXVec3Normalize(&n, &n);
        pVertices[v] = {p, n, 0.75f, 0.5f};
        pVertices[v + 1] = {q, n, 0.75f, 0.5f};
        // Apex, next point, this point: the same turning sense as the normal. The first side gives
        // the indices 0, 2, 1.
        pIndices[i++] = 0;
        pIndices[i++] = WORD(v + 1);
        pIndices[i++] = v;
        v = WORD(v + 2);
    }
    // The base starts at vertex 33, after the apex and the 32 side vertices. It has its own rim
    // copies because its normal is +z.
    const WORD b = v;
    for (int k = 0; k < kConeSides; ++k)
        pVertices[b + k] = {rim(k), D3DXVECTOR3(0, 0, 1), 0.25f, 0.5f};
    // A fan around the base's first vertex: 16 corners need 14 triangles, the last being 33, 47,
    // 48.
    for (int k = 0; k < kConeSides - 2; ++k) {
        pIndices[i++] = b;
        pIndices[i++] = WORD(b + k + 1);
        pIndices[i++] = WORD(b + k + 2);
    }
}

HRESULT CLight::RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return E_FAIL;
    HRESULT hr = S_OK;
    if (!s_pIconTexture) {
        if (FAILED(hr = CreateTexture(pDevice, LightIconTextureResource(), &s_pIconTexture)) ||
            FAILED(hr = CreateTexture(pDevice, LightSelectedIconTextureResource(), &s_pSelectedIconTexture)) ||
            FAILED(hr = CreateTexture(pDevice, LightHaloTextureResource(), &s_pHaloTexture)))
            return hr;
    }
    // A buffer that already exists is kept, so repeated calls do not leak or rebuild it.
    if (!s_pIconVB && FAILED(hr = CreateCone(pDevice, kIconConeRadius, kIconLength, &s_pIconVB, &s_pIconIB)))
        return hr;
    if (!s_pHaloVB && FAILED(hr = CreateHaloQuad(pDevice, &s_pHaloVB)))
        return hr;
    return S_OK;
}

void CLight::InvalidateStaticDeviceObjects()
{
    ReleaseAndClear(s_pHaloVB);
    ReleaseAndClear(s_pIconVB);
    ReleaseAndClear(s_pIconIB);
    // The per-light InvalidateDeviceObjects is empty, so this loop is where the lights' own cones
    // are let go before a reset. One left alive would make the reset fail.
    for (CLight* p = s_pFirst; p; p = p->m_pNextLight)
        p->ReleaseVolume();
    ReleaseAndClear(s_pIconTexture);
    ReleaseAndClear(s_pSelectedIconTexture);
    ReleaseAndClear(s_pHaloTexture);
}

HRESULT CLight::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // A cone that exists is kept even if Range or Angle has changed since; RebuildVolume is the
    // way to replace it. No device counts as success.
    return m_pVolumeVB || !pDevice ? S_OK : BuildVolume(pDevice);
}

HRESULT CLight::BuildVolume(IDirect3DDevice9* pDevice)
{
    // Each light's own cone: several spotlights of different ranges and
    // angles each mark only the region they light, half the Angle on each
    // side of the axis, as far as the Range.
    m_fBuiltAngle = m_fConeAngle;
    // Noted before the buffers are made, so the built values describe the last attempt even when
    // creation fails.
    m_fBuiltRange = m_fRange;
    // The base radius is Range x tan(half angle): Range 100 and a 90 degree Angle give 100. The
    // tangent grows without bound towards 90 degrees and turns negative beyond, so the half angle
    // stops at 1.55, where Range 100 gives a radius of about 4800.
    const float fHalf = std::min(m_fConeAngle / 2, kWidestHalfCone);
    return CreateCone(pDevice, m_fRange * std::tan(fHalf), m_fRange, &m_pVolumeVB, &m_pVolumeIB);
}

void CLight::ReleaseVolume()
{
    ReleaseAndClear(m_pVolumeVB);
    ReleaseAndClear(m_pVolumeIB);
}

void CLight::RebuildVolume()
{
    // The old cone has to go first, because RestoreDeviceObjects does nothing while a vertex
    // buffer exists.
    ReleaseVolume();
    // BuildVolume sets these too, but it is not reached without a device. The cone is then made by
    // a later restore or by DrawLightVolume.
    m_fBuiltAngle = m_fConeAngle;
    m_fBuiltRange = m_fRange;
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CLight::Render(IDirect3DDevice9* pDevice)
{
    const int nViewMode = CurrentViewMode();
    const D3DXVECTOR3 at = Position(*GetWorldMatrix());
    // At most one of the two happens. Outside night vision the icon is drawn at once; in night
    // vision the halo, which blends with what is behind it, is only queued for RenderTransparent.
    // Switching "show lights" off hides icons but not halos.
    if (s_bShowLights && nViewMode != CCamera::kViewModeNightVision && (m_dwFlags & kFlagIcon) &&
        IsSphereInView(&at, kIconRadius))
        DrawIcon(pDevice);
    else if (nViewMode == CCamera::kViewModeNightVision && IsSphereInView(&at, kIconRadius) &&
             (m_dwFlags & kFlagHalo) && m_nType != kKindCameraPosition)
        QueueTransparent(GetDistanceToCamera());
    // Set on every path, even when nothing was drawn, so the next object starts with mipmapping
    // off and only texture stage 0 in use.
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

void CLight::DrawIcon(IDirect3DDevice9* pDevice)
{
    if (!s_pIconVB || !s_pIconIB)
        return;
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetIndices(s_pIconIB);
    pDevice->SetStreamSource(0, s_pIconVB, 0, sizeof(LIGHTVERTEX));
    pDevice->SetTexture(0, GetSelected() == this ? s_pSelectedIconTexture : s_pIconTexture);
    if (ID3DXEffect* pEffect = GetLightsEffect()) {
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        D3DCAPS9 caps{};
        pDevice->GetDeviceCaps(&caps);
        // The version number holds the major part above the minor, so a plain comparison works.
        // Hardware reporting no vertex shader support falls to the 1_1 technique.
        pEffect->SetTechnique(caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? "Default_2_0" : "Default_1_1");
        // The parameters go in before BeginPass; values changed inside a pass would need
        // CommitChanges to reach the device.
        SetShaderParameters(&kIconMaterial, GetWorldMatrix(), GetScaleMatrix(), nullptr, pEffect, kIconRadius,
                            nullptr);
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        // Begin has to be given somewhere to put its pass count, but only the first pass is drawn.
        pEffect->BeginPass(0);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kConeVertices, 0, kConeTriangles);
        pEffect->EndPass();
        pEffect->End();
    } else {
        pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
        pDevice->SetMaterial(&kIconMaterial);
        // Without an effect the fixed-function pipeline draws the icon; a vertex shader still
        // bound from an earlier draw would take its place.
        pDevice->SetVertexShader(nullptr);
        pDevice->SetFVF(kFVF);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kConeVertices, 0, kConeTriangles);
    }
}

bool CLight::IsHiddenFromCamera(const D3DXVECTOR3& eye)
{
    // Only something between the eye and the lamp hides it: lights (this
    // one's icon included) and missiles never do, nor anything beyond.
    return IsPointHidden(eye, Position(*GetWorldMatrix()), OBJTYPE_LIGHT, OBJTYPE_MISSILE);
}

void CLight::RenderTransparent(IDirect3DDevice9* pDevice)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pCamera || !s_pHaloVB)
        return;
    // A copy, since its translation is overwritten below and the camera's own matrix must stay as
    // it is.
    D3DXMATRIX billboard = *const_cast<CCamera*>(pCamera)->GetWorldMatrix();
    if (IsHiddenFromCamera(Position(billboard)))
        return;
    // With depth testing off, the scene cannot cover parts of the halo, which is why the sight
    // line was tested above: the halo shows whole or not at all.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));

    // The camera's rotation with the light's position turns the quad to face the viewer, wherever
    // the light itself points.
    billboard._41 = GetWorldMatrix()->_41;
    billboard._42 = GetWorldMatrix()->_42;
    billboard._43 = GetWorldMatrix()->_43;
    // Range 100 gives s = 5, so the quad reaches from -5 to 5 and its side is 10.
    const float s = m_fRange / kHaloScaleDivisor;
    D3DXMatrixScaling(GetScaleMatrix(), s, s, 1);
    D3DXMATRIX world;
    // Scale first, then turn and place; the other order would scale the position as well.
    D3DXMatrixMultiply(&world, GetScaleMatrix(), &billboard);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetMaterial(&kHaloMaterial);
    pDevice->SetTexture(0, s_pHaloTexture);
    pDevice->SetStreamSource(0, s_pHaloVB, 0, sizeof(LIGHTVERTEX));
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFVF);
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // The object's scale matrix served as scratch space. DrawIcon passes the same matrix to the
    // shader, so a scale left here would resize the icon.
    D3DXMatrixIdentity(GetScaleMatrix());

    // Puts back the depth and blend states changed above, for the objects drawn after this one.
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CLight::DrawLightVolume(IDirect3DDevice9* pDevice)
{
    if (!pDevice)
        return;
    // Builds the cone on first use; if that fails, this light marks nothing in the stencil buffer.
    if (!m_pVolumeVB && FAILED(BuildVolume(pDevice)))
        return;
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFVF);
    pDevice->SetIndices(m_pVolumeIB);
    pDevice->SetMaterial(&kIconMaterial);
    pDevice->SetStreamSource(0, m_pVolumeVB, 0, sizeof(LIGHTVERTEX));
    pDevice->SetTexture(0, nullptr);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    // The draw call is handed over as a callback, so the buffers, format and world matrix have to
    // be set before this point.
    DrawStencilVolume(pDevice, [&] {
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kConeVertices, 0, kConeTriangles);
    });
}
