// A mesh object's device objects, its shadow volumes and its drawing in the
// opaque and transparent passes.
#include "scene/meshes/MeshObject.h"

#include "environment/ShadowVolume.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "routing/PathFollower.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/SchemaVertex.h"
#include "view/Camera.h"
#include "wheelchair/Wheelchair.h"

#include <algorithm>

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kRestoreCaption = "CMeshObject::RestoreDeviceObjects()";

} // namespace

HRESULT CMeshObject::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (!m_pMesh)
        return E_FAIL;
    const HRESULT hrMesh = m_pMesh->RestoreDeviceObjects(pDevice);
    if (FAILED(hrMesh) && m_pMesh->TakeLoadErrorReport())
        MessageBox(nullptr, m_pMesh->GetLoadError(), kRestoreCaption, MB_OK);
    // The mesh's bounds are known only once it has loaded.
    UpdateBoundingSphere(true);
    if (!m_pSchemaVB) {
        const HRESULT hr = CreateSchemaBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    if (!m_pShadowVB)
        TakeShadowBuffers();
    if (GetRecordFlags() & CMeshProperties::kCastsShadow)
        CreateShadowVolumes();
    return hrMesh;
}

HRESULT CMeshObject::CreateSchemaBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCHEMAVERTEX), D3DUSAGE_WRITEONLY,
                                             D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_DEFAULT,
                                             &m_pSchemaVB, nullptr);
    if (FAILED(hr)) {
        m_pSchemaVB = nullptr;
        MessageBox(nullptr, "Failed to create schema vertex buffer", kRestoreCaption, MB_OK);
        return hr;
    }
    SCHEMAVERTEX* pVertices = nullptr;
    hr = m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", kRestoreCaption, MB_OK);
        return hr;
    }
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        pVertices[i] = SCHEMAVERTEX{0, 0, 1.0f, 1.0f, 0xFFFF0000, kUV[i][0], kUV[i][1]};
    m_pSchemaVB->Unlock();
    return S_OK;
}

void CMeshObject::TakeShadowBuffers()
{
    // A mesh whose X file did not load has no geometry to cast a shadow.
    ID3DXMesh* pCaster = m_pMesh->GetShadowCasterMesh();
    if (!pCaster)
        return;
    pCaster->GetVertexBuffer(&m_pShadowVB);
    pCaster->GetIndexBuffer(&m_pShadowIB);
}

void CMeshObject::CreateShadowVolumes()
{
    ID3DXMesh* pCaster = m_pMesh ? m_pMesh->GetShadowCasterMesh() : nullptr;
    if (!pCaster)
        return;
    D3DXMATRIX world;
    D3DXMatrixMultiply(&world, &m_pMesh->GetTransform(), GetWorldMatrix());
    if (!m_pShadowVolume[0])
        m_pShadowVolume[0] = new CShadowVolume(&world, pCaster->GetNumVertices(), pCaster->GetNumFaces(), this,
                                               m_fRadius, 1);
    // The low-resolution box: 24 vertices, 12 faces.
    if (!m_pShadowVolume[1])
        m_pShadowVolume[1] = new CShadowVolume(&world, 24, 12, this, m_fRadius, 2);
}

void CMeshObject::DeleteShadowVolumes()
{
    for (CShadowVolume*& pVolume : m_pShadowVolume) {
        delete pVolume;
        pVolume = nullptr;
    }
}

void CMeshObject::RecreateDeviceObjects()
{
    DeleteShadowVolumes();
    DeleteDeviceObjects();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

void CMeshObject::DeleteDeviceObjects()
{
    // The mesh is shared: every object of the record loses its device data
    // until the next restore reloads it.
    if (m_pMesh)
        m_pMesh->DeleteDeviceObjects();
    SafeRelease(m_pSchemaVB);
    SafeRelease(m_pShadowVB);
    SafeRelease(m_pShadowIB);
}

IDirect3DVertexBuffer9* CMeshObject::GetShadowVertexBuffer(int nSource)
{
    if (nSource & 1)
        return m_pShadowVB;
    if ((nSource & 2) && m_pMesh)
        return m_pMesh->GetLoresVertexBuffer();
    return nullptr;
}

IDirect3DIndexBuffer9* CMeshObject::GetShadowIndexBuffer(int nSource)
{
    if (nSource & 1)
        return m_pShadowIB;
    if (nSource & 2)
        return CMesh::GetLoresIndexBuffer();
    return nullptr;
}

DWORD CMeshObject::GetRenderFlags()
{
    // Bit 1 marks a truck of the selected convoy.
    const bool bSelectedConvoy = GetType() == OBJTYPE_CONVOYVEHICLE && GetParent() &&
                                 GetParent() == CPathFollower::GetSelected();
    return (GetSpecularEnabled() ? 1u : 0u) | (bSelectedConvoy ? 2u : 0u);
}

void CMeshObject::UpdateProximityOpacity()
{
    // The object's own opacity gives way to the wheelchair's view of it.
    m_fOpacity = 1.0f;
    CWheelchair* pWheelchair = CWheelchair::GetWheelchair();
    CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!pWheelchair || !pCamera)
        return;
    D3DXVECTOR3 C, W;
    pCamera->GetPosition(&C);
    pWheelchair->GetPosition(&W);
    const D3DXVECTOR3& S = m_vWorldCenter;
    D3DXVECTOR3 dir = W - C;
    D3DXVec3Normalize(&dir, &dir);
    const D3DXVECTOR3 toCamera = S - C, toWheelchair = S - W;
    const float dC = D3DXVec3Length(&toCamera);
    const float dW = D3DXVec3Length(&toWheelchair);
    D3DXMATRIX ray;
    D3DXMatrixTranslation(&ray, C.x, C.y, C.z);
    const float tW = pWheelchair->Pick(&ray, &dir);
    const float tS = Pick(&ray, &dir);
    if (tS < tW || 2 * m_fRadius > dC || dW < kProximityRange) {
        const float fChase2 = 2 * pCamera->GetChaseDistance();
        const float a = dC >= fChase2 ? 1.0f : dC / fChase2;
        const float fNear = dW / kProximityRange;
        m_fOpacity = std::min(a, fNear * fNear);
    }
}

void CMeshObject::Render(IDirect3DDevice9* pDevice)
{
    if (m_fOpacity <= 0 || !m_pMesh)
        return;
    UpdateBoundingSphere(false);
    if (!IsSphereInView(&m_vWorldCenter, m_fRadius))
        return;
    if (GetRecordFlags() & CMeshProperties::kProximityTransparency)
        UpdateProximityOpacity();
    if (m_fOpacity < 1.0f) {
        // A fading-out object sorts a little nearer, one made see-through by
        // the wheelchair a little farther, so the faded one draws over it.
        const float fBias = m_fFadeFrom == 1.0f ? -1.0f : 1.0f;
        QueueTransparent(GetDistanceToCamera() + fBias);
        return;
    }
    m_pMesh->Render(pDevice, GetWorldMatrix(), GetRenderFlags(), 1.0f);
}

bool CMeshObject::GetOpaqueDrawDistance(float* pfDistance)
{
    // Alpha-tested meshes blend their edges in the opaque pass, and a
    // see-through object only queues itself: both keep the list order.
    if (m_fOpacity < 1.0f || !m_pMesh || (GetRecordFlags() & CMeshProperties::kAlphaTest))
        return false;
    UpdateBoundingSphere(false);
    *pfDistance = GetDistanceToCamera(m_vWorldCenter);
    return true;
}

void CMeshObject::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (m_fOpacity <= 0 || !m_pMesh)
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Only the wheelchair game's see-through props hide what lies behind them.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, GetGameMode() == 4 ? TRUE : FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    const bool bAlphaTest = (GetRecordFlags() & CMeshProperties::kAlphaTest) != 0;
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, bAlphaTest ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
    m_pMesh->Render(pDevice, GetWorldMatrix(), GetRenderFlags(), m_fOpacity);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}
