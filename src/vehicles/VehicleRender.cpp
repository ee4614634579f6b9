// Drawing a vehicle: the mud that washes off at speed, the body and the
// wheels. The body is the mesh object's; a vehicle out of view draws
// nothing, wheels included.
#include "vehicles/Vehicle.h"

#include "vehicles/Wheel.h"

void CVehicle::Render(IDirect3DDevice9* pDevice)
{
    const D3DXVECTOR3& V = *GetVelocity();
    if (D3DXVec3Length(&V) > kMudWashSpeed)
        SetMudAmount(m_fMudAmount - GetElapsedTime() * kMudWashRate);
    UpdateBoundingSphere(false);
    if (!IsSphereInView(GetWorldCenter(), GetRadius()))
        return;
    CMeshObject::Render(pDevice);
    for (CWheel* pWheel : m_pWheel)
        if (pWheel)
            pWheel->Draw(pDevice);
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
