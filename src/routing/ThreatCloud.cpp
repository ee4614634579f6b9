// Threat clouds: a route network that spreads costs from one intersection
// and shades every street of the network by how far the spread has come,
// drawn as a magenta glow in the low-resolution view.
#include "routing/DijkstraNetwork.h"

#include "app/script/Scenario.h"
#include "environment/VoxelDrawing.h"
#include "platform/d3dx/D3DX.h"
#include "platform/win/MessageBox.h"
#include "resources/ThreatCloudTexture.h"
#include "routing/Street.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/DataFusionIcon.h"
#include "view/TextureStageDefaults.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

// Clouds started and not yet ended. StartCloud adds one; EndCloud takes one off and frees the
// shared texture at zero.
int CDijkstraNetwork::s_nCloudCount = 0;
// One glow texture serves every cloud; a RestoreDeviceObjects call that finds it null creates it.
IDirect3DTexture9* CDijkstraNetwork::s_pCloudTexture = nullptr;

namespace {

// Lifts the copied street vertices and the cloud's own position alike. A glow at exactly the
// street's height would flicker against it in the depth test.
constexpr float kLift = 0.2f;
// Drawn before every other transparent object: the streets' glow lies
// under everything else that is see-through.
constexpr float kQueueDistance = 10000000.0f;
constexpr const char* kNetworkRestoreCaption = "CDijkstraNetwork::RestoreDeviceObjects()";
constexpr DWORD kCloudTextureFilter = 0x70004;

// Pick asks the main camera here, while Render asks the current one. Without a main camera the
// answer is false.
bool MainViewIsLowResolution()
{
    const CCamera* pCamera = CCamera::GetMainCamera();
    return pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution;
}

} // namespace

// The order matters. The kind comes first because RestoreDeviceObjects ignores any other kind, the
// strips follow SpreadFrom because they read the node costs, and the buffers come last because
// they are filled from the strips.
bool CDijkstraNetwork::StartCloud(CStreet* pStreet, int nIndex, float fSpeed)
{
    m_nKind = kKindThreatCloud;
    ++s_nCloudCount;
    m_fSpreadSpeed = fSpeed;
    const D3DXVECTOR2 start = pStreet->GetIntersectionPoint(nIndex);
    // Pick reads the cloud's position from this matrix; the strips are drawn with an identity
    // matrix instead.
    D3DXMatrixTranslation(GetWorldMatrix(), start.x, start.y, CTerrain::GetElevation(start.x, start.y) + kLift);
    m_fPickRadius = pStreet->GetWidth();
    CDataFusionIcon::Create("threatBomb", this);
    SpreadFrom(pStreet, nIndex);
    BuildCloudStrips();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
    return true;
}

// Balances one StartCloud. An extra call would free the texture while another cloud still draws
// with it.
void CDijkstraNetwork::EndCloud()
{
    // The strips hold the buffer pointers, so the buffers have to be released before the strips
    // are cleared.
    ReleaseCloudBuffers();
    m_CloudStrips.clear();
    if (--s_nCloudCount == 0)
        voxel::Release(s_pCloudTexture);
}

// Takes the cost at a distance along the street from its crossings, which have to be sorted by
// distance. Between two of them it blends linearly: with crossings at 10 and 30 costing 4 and 12,
// distance 15 gives t = 0.75 and 0.25 * 12 + 0.75 * 4 = 6.
float CDijkstraNetwork::CostAlong(const CStreet* pStreet, float fAlong)
{
    const INTERSECTION* pList = pStreet->GetIntersections();
    const int n = pStreet->GetIntersectionCount();
    auto cost = [&](int k) {
        const DIJKSTRANODE* pNode = FindNode(pStreet, k);
        return pNode ? pNode->fBestCost : FLT_MAX;
    };
    if (n == 0)
        return FLT_MAX;
    // Before the first crossing and beyond the last, the cost grows with
    // the distance from it.
    if (fAlong <= pList[0].fDistance)
        return cost(0) + (pList[0].fDistance - fAlong);
    for (int k = 1; k < n; ++k) {
        const float d0 = pList[k - 1].fDistance, d1 = pList[k].fDistance;
        if (fAlong > d1)
            continue;
        // Two crossings at the same distance would divide by zero; t stays 0 and the later one's
        // cost counts.
        const float t = d1 > d0 ? (d1 - fAlong) / (d1 - d0) : 0.0f;
        return (1 - t) * cost(k) + t * cost(k - 1);
    }
    return cost(n - 1) + (fAlong - pList[n - 1].fDistance);
}

// Strip i belongs to street i. Its vertices and costs stay in memory, so RestoreDeviceObjects can
// refill lost buffers and UpdateCloudShading can reshade without searching the crossings again.
void CDijkstraNetwork::BuildCloudStrips()
{
    m_CloudStrips.assign(m_Streets.size(), CLOUDSTRIP{});
    for (size_t i = 0; i < m_Streets.size(); ++i) {
        const CStreet* pStreet = m_Streets[i];
        CLOUDSTRIP& strip = m_CloudStrips[i];
        strip.nVertexCount = pStreet->GetVertexCount();
        strip.vertices.assign(pStreet->GetVertices(), pStreet->GetVertices() + strip.nVertexCount);
        strip.costs.resize(strip.vertices.size());
        for (size_t j = 0; j < strip.vertices.size(); ++j) {
            STREETVERTEX& v = strip.vertices[j];
            v.p.z += kLift;
            const D3DXVECTOR2 at(v.p.x, v.p.y);
            strip.costs[j] = CostAlong(pStreet, pStreet->GetDistanceAlong(&at));
            // A network that costs nothing anywhere is reached everywhere.
            v.u = m_fHighestCost > 0 ? std::min(strip.costs[j] / m_fHighestCost, 1.0f) : 0.0f;
        }
    }
}

// Rewrites only u in each buffer. At a spread of 50, a vertex costing 20 gets 0.4 and one costing
// 80 is capped at 1; as the spread grows, u falls toward 0.
void CDijkstraNetwork::UpdateCloudShading()
{
    const float fSpread = m_fSpreadRadius;
    for (CLOUDSTRIP& strip : m_CloudStrips) {
        if (!strip.pVB)
            continue;
        STREETVERTEX* pOut = nullptr;
        if (FAILED(strip.pVB->Lock(0, 0, reinterpret_cast<void**>(&pOut), 0)))
            continue;
        for (int j = 0; j < strip.nVertexCount; ++j) {
            // The share of the spread a vertex needs; unreached ones sit at
            // the clear end of the glow.
            pOut[j].u = fSpread > 0 ? std::min(strip.costs[j] / fSpread, 1.0f) : 0.0f;
        }
        strip.pVB->Unlock();
    }
}

// Thins the glow as it spreads. With a highest cost of 100 the opacity is 1 at radius 0, 0.5 at
// 100 and 0.25 at 300. A highest cost of zero gets a fixed half, which avoids the division.
float CDijkstraNetwork::GetCloudOpacity() const
{
    if (m_fHighestCost <= 0)
        return 0.5f;
    return 1 / (1 + m_fSpreadRadius / m_fHighestCost);
}

// The radius grows by elapsed time times speed, so 2 units of time at speed 1.5 add 3. It stands
// still while the script state is 2.
void CDijkstraNetwork::FrameMove()
{
    if (m_nKind != kKindThreatCloud || CScenario::GetScriptState() == 2)
        return;
    m_fSpreadRadius += GetElapsedTime() * m_fSpreadSpeed;
    UpdateCloudShading();
}

void CDijkstraNetwork::Render(IDirect3DDevice9*)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (m_nKind == kKindThreatCloud && !m_CloudStrips.empty() && pCamera
        && pCamera->GetViewMode() == CCamera::kViewModeLowResolution)
        QueueTransparent(kQueueDistance);
}

void CDijkstraNetwork::RenderTransparent(IDirect3DDevice9* pDevice)
{
    D3DMATERIAL9* pMaterial = GetMaterial();
    pMaterial->Diffuse.a = pMaterial->Ambient.a = GetCloudOpacity();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The strip vertices already hold world coordinates.
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetTexture(0, s_pCloudTexture);
    // The cloud's opacity is its material's alpha, whatever the terrain left.
    ModulateTextureByVertexColour(pDevice);
    pDevice->SetMaterial(pMaterial);
    pDevice->SetFVF(D3DFVF_STREETVERTEX);
    // The vertex format and the material's alpha act through the fixed-function pipeline, so no
    // vertex shader may stay set.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    // The capped u reaches exactly 1, where wrapping would filter in the texture's opposite edge.
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // Glows overlap where streets cross; with depth writes on, one strip could hide parts of the
    // next.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    for (const CLOUDSTRIP& strip : m_CloudStrips) {
        // A strip of n vertices makes n - 2 triangles, so fewer than three vertices draw nothing.
        if (!strip.pVB || strip.nVertexCount < 3)
            continue;
        pDevice->SetStreamSource(0, strip.pVB, 0, sizeof(STREETVERTEX));
        pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, UINT(strip.nVertexCount - 2));
    }
    // Later drawing would otherwise inherit the clamped addressing, the blending and the disabled
    // depth writes.
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// Compares the cloud with the point on the ray at the same distance from the eye, so the direction
// has to be of unit length. With the eye at the origin, a cloud at (3, 4, 0) and a ray along y, a
// is 5, the point is (0, 5, 0) and the miss about 3.16. A hit returns a, a miss FLT_MAX.
float CDijkstraNetwork::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    if (m_nKind != kKindThreatCloud || !MainViewIsLowResolution())
        return FLT_MAX;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 position(m._41, m._42, m._43);
    const D3DXVECTOR3 eye(pRayFrame->_41, pRayFrame->_42, pRayFrame->_43);
    const D3DXVECTOR3 toCloud = position - eye;
    const float a = D3DXVec3Length(&toCloud);
    const D3DXVECTOR3 nearest = eye + *pRayDir * a;
    const D3DXVECTOR3 miss = position - nearest;
    return D3DXVec3Length(&miss) < m_fPickRadius ? a : FLT_MAX;
}

HRESULT CDijkstraNetwork::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_nKind != kKindThreatCloud || !pDevice)
        return S_OK;
    HRESULT hr = S_OK;
    if (!s_pCloudTexture) {
        hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, ThreatCloudTextureResource(), D3DX_DEFAULT,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              kCloudTextureFilter, kCloudTextureFilter, 0, nullptr, nullptr,
                                              &s_pCloudTexture);
        if (FAILED(hr)) {
            s_pCloudTexture = nullptr;
            MessageBox(GetMainWindow(), "Failed to create threat cloud texture", kNetworkRestoreCaption, MB_OK);
            return hr;
        }
    }
    if (m_CloudStrips.empty() || m_CloudStrips[0].pVB)
        return S_OK;
    for (CLOUDSTRIP& strip : m_CloudStrips) {
        const UINT nBytes = UINT(strip.nVertexCount) * sizeof(STREETVERTEX);
        // A street without vertices gets no buffer, which is why shading and drawing test pVB for
        // each strip.
        if (nBytes == 0)
            continue;
        // Buffers in the default pool do not survive a device reset. They have to be released
        // before it and are filled again from the strip's own vertices.
        hr = pDevice->CreateVertexBuffer(nBytes, 0, D3DFVF_STREETVERTEX, D3DPOOL_DEFAULT, &strip.pVB, nullptr);
        if (FAILED(hr)) {
            strip.pVB = nullptr;
            MessageBox(GetMainWindow(), "Failed to create vertex buffer for threat cloud", kNetworkRestoreCaption,
                       MB_OK);
            return hr;
        }
        void* pData = nullptr;
        hr = strip.pVB->Lock(0, 0, &pData, 0);
        if (FAILED(hr)) {
            MessageBox(GetMainWindow(), "Failed to lock vertex buffer for threat cloud",
                       "CDijkstraPath::RestoreDeviceObjects()", MB_OK);
            return hr;
        }
        std::memcpy(pData, strip.vertices.data(), nBytes);
        strip.pVB->Unlock();
    }
    // The copied u values are scaled by the highest cost; this replaces them with the shading for
    // the current radius, so a cloud restored halfway continues where it was.
    UpdateCloudShading();
    return S_OK;
}

// Frees only the buffers. Vertices and costs stay, so the strips can be restored.
void CDijkstraNetwork::ReleaseCloudBuffers()
{
    for (CLOUDSTRIP& strip : m_CloudStrips)
        voxel::Release(strip.pVB);
}

void CDijkstraNetwork::DeleteDeviceObjects()
{
    if (m_nKind != kKindThreatCloud)
        return;
    ReleaseCloudBuffers();
    voxel::Release(s_pCloudTexture);
}
