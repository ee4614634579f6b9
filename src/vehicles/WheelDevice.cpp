// A wheel on the device: a 16-sided cylinder of 68 vertices (two faces of a
// centre and 16 rim points, and a tread of 17 pairs whose last pair closes
// the seam), one index list and three textures shared by every wheel (the
// wheel, the convoy wheel and a mud layer over either).
#include "vehicles/Wheel.h"

#include "environment/ShadowVolume.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "resources/VehicleTextures.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/ShaderParameters.h"
#include "view/Camera.h"
#include "vehicles/Vehicle.h"

#include <cmath>

// Builds, shares and draws the Direct3D 9 resources of the wheels. A vertex buffer belongs to one
// wheel because its size is baked into the vertices, while the index buffer and textures are held
// once for the class. RestoreDeviceObjects creates what is still null, so it can run again after
// DeleteDeviceObjects. Since that call on one wheel also drops the shared objects, the other
// wheels cannot draw until a restore has made them anew.
IDirect3DIndexBuffer9* CWheel::s_pIB = nullptr;
IDirect3DTexture9* CWheel::s_pWheelTexture = nullptr;
IDirect3DTexture9* CWheel::s_pConvoyWheelTexture = nullptr;
IDirect3DTexture9* CWheel::s_pMudTexture = nullptr;

namespace {

constexpr const char* kWheelRestoreCaption = "CWheel::RestoreDeviceObjects()";
constexpr DWORD kWheelFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr int kSides = 16;
// Three indices for each of 64 triangles: 16 triangles in either face and 32 in the tread, so 48 +
// 48 + 96.
constexpr int kIndexCount = 192;
constexpr float kStep = 0.3926991f; // pi / 8
// Full mip chain, triangle filter with mirrored edges.
constexpr DWORD kWheelTextureFilter = 0x70004;

void FillVertices(WHEELVERTEX* v, float r, float w)
{
    v[0] = {0, w / 2, 0, 0, 1, 0, 0.5f, 0.25f};
    v[17] = {0, -w / 2, 0, 0, -1, 0, 0.5f, 0.25f};
    for (int k = 0; k < kSides; ++k) {
        const float c = std::cos(k * kStep), s = std::sin(k * kStep);
        v[1 + k] = {c * r, w / 2, s * r, 0, 1, 0, (1 - c) * 0.49f, (s + 1) * 0.245f};
        v[18 + k] = {c * r, -w / 2, s * r, 0, -1, 0, (1 - c) * 0.49f, (1 - s) * 0.245f};
    }
    // The extra pair at k = 16 repeats the position of k = 0 but has u = 4 instead of 0. Without
    // it the last quad would run the texture backwards from u = 3.75 to 0.
    for (int k = 0; k <= kSides; ++k) {
        const float c = std::cos(k * kStep), s = std::sin(k * kStep);
        v[34 + 2 * k] = {c * r, w / 2, s * r, c, 0, s, k * 0.25f, 0.5f};
        v[35 + 2 * k] = {c * r, -w / 2, s * r, c, 0, s, k * 0.25f, 1.0f};
    }
}

void FillIndices(WORD* p)
{
    // The modulo closes the fan: at k = 15 the next rim vertex wraps round to 1. The second face
    // lists its rim in the opposite order, so that both faces point outward.
    for (int k = 0; k < kSides; ++k) {
        *p++ = 0, *p++ = WORD((k + 1) % kSides + 1), *p++ = WORD(k + 1);
    }
    for (int k = 0; k < kSides; ++k) {
        *p++ = 17, *p++ = WORD(18 + k), *p++ = WORD(18 + (k + 1) % kSides);
    }
    // The seam pair makes a wrap unnecessary here: k = 15 uses vertices 64 to 67, the last ones in
    // the buffer.
    for (int k = 0; k < kSides; ++k) {
        *p++ = WORD(34 + 2 * k), *p++ = WORD(36 + 2 * k), *p++ = WORD(35 + 2 * k);
        *p++ = WORD(35 + 2 * k), *p++ = WORD(36 + 2 * k), *p++ = WORD(37 + 2 * k);
    }
}

} // namespace

HRESULT CWheel::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const HRESULT hrTextures = CreateTextures(pDevice);
    if (FAILED(hrTextures))
        return hrTextures;
    if (!m_pVB) {
        const HRESULT hr = CreateVertexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    if (!s_pIB) {
        const HRESULT hr = CreateIndexBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    // The wheel's own stencil shadow, a child that goes with the wheel.
    if (!m_pShadowVolume)
        m_pShadowVolume = new CShadowVolume(GetWorldMatrix(), kVertexCount, kTriangleCount, this, m_fBoundingRadius,
                                            CShadowVolume::kMaskOwnGeometry);
    // Both points start at the wheel; from their default at the world's origin the first track
    // could stretch all the way from there.
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_vLastTrackPoint = m_vContactPoint = D3DXVECTOR3(m._41, m._42, m._43);
    return S_OK;
}

HRESULT CWheel::CreateTextures(IDirect3DDevice9* pDevice)
{
    struct Slot {
        IDirect3DTexture9** ppTexture;
        const char* pszResource;
        const char* pszFailure;
    };
    const Slot textureSlots[] = {
        {&s_pWheelTexture, WheelTextureResource(), "Failed to create wheel texture"},
        {&s_pConvoyWheelTexture, ConvoyWheelTextureResource(), "Failed to create convoy wheel texture"},
        {&s_pMudTexture, WheelMudTextureResource(), "Failed to create mud texture"}};
    // Textures made before a failure stay in place, and a later call passes over them.
    for (const Slot& slot : textureSlots) {
        if (*slot.ppTexture)
            continue;
        const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, slot.pszResource, D3DX_DEFAULT,
                                                            D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                                            D3DPOOL_MANAGED, kWheelTextureFilter, kWheelTextureFilter,
                                                            0, nullptr, nullptr, slot.ppTexture);
        if (FAILED(hr)) {
            *slot.ppTexture = nullptr;
            MessageBox(nullptr, slot.pszFailure, kWheelRestoreCaption, MB_OK);
            return hr;
        }
    }
    return S_OK;
}

void CWheel::ReleaseClassObjects()
{
    for (IDirect3DTexture9** pp : {&s_pWheelTexture, &s_pConvoyWheelTexture, &s_pMudTexture}) {
        if (*pp)
            (*pp)->Release();
        *pp = nullptr;
    }
    if (s_pIB)
        s_pIB->Release();
    s_pIB = nullptr;
}

// The pointer is overwritten without a release, so m_pVB must be null on entry. SetSize clears it
// first and RestoreDeviceObjects tests it.
HRESULT CWheel::CreateVertexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kVertexCount * sizeof(WHEELVERTEX), D3DUSAGE_WRITEONLY, kWheelFVF,
                                             D3DPOOL_MANAGED, &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        MessageBox(nullptr, "Failed to create vertex buffer for wheel", kWheelRestoreCaption, MB_OK);
        return hr;
    }
    WHEELVERTEX* pVertices = nullptr;
    hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock vertex buffer for wheel", kWheelRestoreCaption, MB_OK);
        return hr;
    }
    FillVertices(pVertices, m_fRadius, m_fWidth);
    m_pVB->Unlock();
    return S_OK;
}

// One list serves wheels of different sizes, because the indices name places in the vertex layout
// and the layout is the same for all of them.
HRESULT CWheel::CreateIndexBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                            D3DPOOL_MANAGED, &s_pIB, nullptr);
    if (FAILED(hr)) {
        s_pIB = nullptr;
        MessageBox(nullptr, "Failed to create wheel index buffer", kWheelRestoreCaption, MB_OK);
        return hr;
    }
    WORD* pIndices = nullptr;
    hr = s_pIB->Lock(0, 0, reinterpret_cast<void**>(&pIndices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock wheel index buffer", kWheelRestoreCaption, MB_OK);
        return hr;
    }
    FillIndices(pIndices);
    s_pIB->Unlock();
    return S_OK;
}

// Setting the pointers to null lets a second call, or the destructor afterwards, pass without
// releasing anything twice.
void CWheel::DeleteDeviceObjects()
{
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    ReleaseClassObjects();
}

// The effect the wheel draws with: the sensor views' effect in those views,
// otherwise the mud effect for a record that asks for specular mud, else
// the lighting effect; null for the fixed-function stages.
ID3DXEffect* CWheel::ChooseEffect(int nViewMode) const
{
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) &&
        GetNightVisionEffect())
        return GetNightVisionEffect();
    // Both flags must be set, hence the comparison with the whole mask and not with zero.
    const DWORD dwMud = CMeshProperties::kSpecularLighting | CMeshProperties::kSpecularityMud;
    if (GetMeshEffect() && (m_pOwner->GetProperties()->GetFlags() & dwMud) == dwMud)
        return GetMeshEffect();
    return GetLightsEffect();
}

void CWheel::Draw(IDirect3DDevice9* pDevice)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 vCenter(m._41, m._42, m._43);
    // The shared index buffer can be gone while this wheel still has its vertices, after another
    // wheel's DeleteDeviceObjects, so both are tested.
    if (!m_pVB || !s_pIB || !IsSphereInView(&vCenter, m_fBoundingRadius))
        return;
    const bool bVehicle = m_pOwner->GetType() == OBJTYPE_VEHICLE;
    pDevice->SetTexture(0, bVehicle ? s_pWheelTexture : s_pConvoyWheelTexture);
    pDevice->SetTexture(1, s_pMudTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(WHEELVERTEX));
    pDevice->SetIndices(s_pIB);

    const CCamera* pCamera = CCamera::GetCurrentCamera();
    const int nViewMode = pCamera ? pCamera->GetViewMode() : 0;
    if (ID3DXEffect* pEffect = ChooseEffect(nViewMode)) {
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetShaderParameters(GetMaterial(), &m, &identity, nullptr, pEffect, m_fBoundingRadius, nullptr);
        D3DCAPS9 caps{};
        pDevice->GetDeviceCaps(&caps);
        // The infrared view takes its own technique whatever the shader version. Otherwise the
        // card decides: vertex shaders 2.0 or later get the 2.0 technique, older ones the 1.1.
        const char* pszTechnique = nViewMode == CCamera::kViewModeInfrared ? "DefaultInfrared"
                                   : caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? "Default_2_0"
                                                                                    : "Default_1_1";
        pEffect->SetTechnique(pszTechnique);
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        for (UINT i = 0; i < nPasses; ++i) {
            pEffect->BeginPass(i);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kTriangleCount);
            pEffect->EndPass();
        }
        pEffect->End();
    } else {
        // A vertex shader left set by an earlier draw would take precedence over fixed-function
        // processing, so it is cleared before the vertex format and transform are set.
        pDevice->SetVertexShader(nullptr);
        pDevice->SetFVF(kWheelFVF);
        pDevice->SetTransform(D3DTS_WORLD, &m);
        pDevice->SetMaterial(GetMaterial());
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kTriangleCount);
    }
    // Device state outlives this draw: a mud texture left in stage 1 could show up on the next
    // object that uses that stage.
    pDevice->SetTexture(1, nullptr);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}
