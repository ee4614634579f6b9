// Drawing a vehicle: the mud that washes off at speed, the body with its
// mud, the exhaust puffs, the wheels and the blended ground shadow. A
// vehicle out of view draws nothing, wheels, exhaust and shadow included.
#include "vehicles/Vehicle.h"

#include "environment/ParticleSystem.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/win/MessageBox.h"
#include "resources/VehicleTextures.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/render/ShaderParameters.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cmath>

namespace {

// The two exhaust pipes in model units, behind and above the rear axle.
const D3DXVECTOR3 kExhaustPipes[2] = {{-49.0f, -5.5f, 23.5f}, {-49.0f, 5.5f, 23.5f}};
constexpr float kExhaustSpeed = 7.0f;
constexpr float kIdleExhaustInterval = 0.25f;

constexpr const char* kVehicleRestoreCaption = "CVehicle::RestoreDeviceObjects()";
constexpr DWORD kShadowFVF = D3DFVF_XYZ | D3DFVF_TEX1;
constexpr int kShadowVertexCount = 4;
// The quad covers the body's length and nine tenths of its width.
constexpr float kShadowLengthShare = 0.45f;
// Raised this share of the front wheel's radius along the ground normal so
// that it never sinks into the terrain it lies on.
constexpr float kShadowLift = 0.3f;
// Full mip chain, triangle filter with mirrored edges.
constexpr DWORD kVehicleTextureFilter = 0x70004;

// Black with the texture's alpha: the emissive grey is subtracted from the
// black texture, which leaves black.
D3DMATERIAL9 ShadowMaterial()
{
    D3DMATERIAL9 m{};
    m.Diffuse = {0, 0, 0, 1};
    m.Ambient = {0, 0, 0, 1};
    m.Emissive = {0.6f, 0.6f, 0.6f, 1};
    return m;
}

} // namespace

void CVehicle::Render(IDirect3DDevice9* pDevice)
{
    const D3DXVECTOR3& V = *GetVelocity();
    if (D3DXVec3Length(&V) > kMudWashSpeed)
        SetMudAmount(m_fMudAmount - GetElapsedTime() * kMudWashRate);
    UpdateBoundingSphere(false);
    if (!IsSphereInView(GetWorldCenter(), GetRadius()))
        return;
    SetMudIntensity(m_fMudAmount, GetMeshEffect());
    CMeshObject::Render(pDevice);
    EmitExhaust();
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->Draw(pDevice);
    RenderShadow(pDevice);
}

// The stencil shadow stands in for the quad when shadows show and the
// record casts one.
void CVehicle::RenderShadow(IDirect3DDevice9* pDevice)
{
    if (!m_pShadowQuadVB || !s_pShadowTexture)
        return;
    if (GetShowShadows() && (GetProperties()->GetFlags() & CMeshProperties::kCastsShadow))
        return;
    D3DXMATRIX world = *GetRestMatrix();
    const D3DXVECTOR3 vCenter(world._41, world._42, world._43);
    if (!IsSphereInView(&vCenter, m_fShadowRadius))
        return;
    const float fLift = kShadowLift * (m_pWheel[0] ? m_pWheel[0]->GetRadius() : 1.0f);
    world._41 += world._31 * fLift;
    world._42 += world._32 * fLift;
    world._43 += world._33 * fLift;
    const D3DMATERIAL9 material = ShadowMaterial();

    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetMaterial(&material);
    pDevice->SetTexture(0, s_pShadowTexture);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
    pDevice->SetFVF(kShadowFVF);
    pDevice->SetStreamSource(0, m_pShadowQuadVB, 0, sizeof(SHADOWVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);

    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTexture(0, nullptr);
}

void CVehicle::EmitExhaust()
{
    if (!(GetProperties()->GetFlags() & CMeshProperties::kExhaustHeadlights))
        return;
    const float now = GetTime();
    if (now - m_fLastExhaustTime <= m_fExhaustInterval)
        return;
    const float s = GetProperties()->GetScalingFactor();
    D3DXMATRIX M;
    D3DXMatrixScaling(&M, s, s, s);
    M *= *GetWorldMatrix();
    const D3DXMATRIX& W = *GetWorldMatrix();
    const D3DXVECTOR3 velocity = *GetVelocity() - D3DXVECTOR3(W._11, W._12, W._13) * kExhaustSpeed;
    for (const D3DXVECTOR3& pipe : kExhaustPipes) {
        D3DXVECTOR3 position;
        D3DXVec3TransformCoord(&position, &pipe, &M);
        new CParticleSystem(&position, &velocity, 1.0f, "Exhaust.par");
    }
    m_fLastExhaustTime = now;
    // Idling puffs every quarter second; the more throttle, the more often.
    const float b = 1.0f - std::max(m_fThrottle, 0.0f);
    m_fExhaustInterval = b + RandomRange(0.025f, 0.1f) >= kIdleExhaustInterval ? kIdleExhaustInterval
                                                                               : b + RandomRange(0.025f, 0.1f);
}

HRESULT CVehicle::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = CMeshObject::RestoreDeviceObjects(pDevice);
    if (FAILED(hr))
        return hr;
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->RestoreDeviceObjects(pDevice);
    if (!s_pShadowTexture) {
        hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, VehicleShadowResource(), D3DX_DEFAULT, D3DX_DEFAULT,
                                              D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, kVehicleTextureFilter,
                                              kVehicleTextureFilter, 0, nullptr, nullptr, &s_pShadowTexture);
        if (FAILED(hr)) {
            s_pShadowTexture = nullptr;
            MessageBox(nullptr, "Failed to create vehicle shadow texture", kVehicleRestoreCaption, MB_OK);
            return hr;
        }
    }
    if (!m_pShadowQuadVB)
        return CreateShadowBuffer(pDevice);
    return S_OK;
}

HRESULT CVehicle::CreateShadowBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kShadowVertexCount * sizeof(SHADOWVERTEX), D3DUSAGE_WRITEONLY,
                                             kShadowFVF, D3DPOOL_MANAGED, &m_pShadowQuadVB, nullptr);
    if (FAILED(hr)) {
        m_pShadowQuadVB = nullptr;
        MessageBox(nullptr, "Failed to create vertex buffer for vehicle shadow", kVehicleRestoreCaption, MB_OK);
        return hr;
    }
    SHADOWVERTEX* v = nullptr;
    hr = m_pShadowQuadVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
    if (FAILED(hr)) {
        // A buffer that was never filled draws nothing.
        m_pShadowQuadVB->Release();
        m_pShadowQuadVB = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer for vehicle shadow", kVehicleRestoreCaption, MB_OK);
        return hr;
    }
    const D3DXVECTOR3 size = GetBoundingBoxSize();
    const float w = size.x / 2, l = kShadowLengthShare * size.y;
    v[0] = {-w, -l, 0, 0, 0};
    v[1] = {w, -l, 0, 1, 0};
    v[2] = {w, l, 0, 1, 1};
    v[3] = {-w, l, 0, 0, 1};
    m_pShadowQuadVB->Unlock();
    m_fShadowRadius = std::sqrt(w * w + l * l);
    return S_OK;
}

void CVehicle::DeleteDeviceObjects()
{
    CMeshObject::DeleteDeviceObjects();
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->DeleteDeviceObjects();
    if (s_pShadowTexture)
        s_pShadowTexture->Release();
    s_pShadowTexture = nullptr;
    if (m_pShadowQuadVB)
        m_pShadowQuadVB->Release();
    m_pShadowQuadVB = nullptr;
}
