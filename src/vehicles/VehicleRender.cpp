// Drawing a vehicle: the mud that washes off at speed, the body, the
// exhaust puffs and the wheels. The body is the mesh object's; a vehicle out
// of view draws nothing, wheels and exhaust included.
#include "vehicles/Vehicle.h"

#include "environment/ParticleSystem.h"
#include "scene/MathUtil.h"
#include "scene/MeshProperties.h"
#include "vehicles/Wheel.h"

#include <algorithm>

namespace {

// The two exhaust pipes in model units, behind and above the rear axle.
const D3DXVECTOR3 kExhaustPipes[2] = {{-49.0f, -5.5f, 23.5f}, {-49.0f, 5.5f, 23.5f}};
constexpr float kExhaustSpeed = 7.0f;
constexpr float kIdleExhaustInterval = 0.25f;

} // namespace

void CVehicle::Render(IDirect3DDevice9* pDevice)
{
    const D3DXVECTOR3& V = *GetVelocity();
    if (D3DXVec3Length(&V) > kMudWashSpeed)
        SetMudAmount(m_fMudAmount - GetElapsedTime() * kMudWashRate);
    UpdateBoundingSphere(false);
    if (!IsSphereInView(GetWorldCenter(), GetRadius()))
        return;
    CMeshObject::Render(pDevice);
    EmitExhaust();
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->Draw(pDevice);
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
    const HRESULT hr = CMeshObject::RestoreDeviceObjects(pDevice);
    if (FAILED(hr))
        return hr;
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->RestoreDeviceObjects(pDevice);
    return S_OK;
}

void CVehicle::DeleteDeviceObjects()
{
    CMeshObject::DeleteDeviceObjects();
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->DeleteDeviceObjects();
}
