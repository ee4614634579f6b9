// A street's triangle strip over the terrain, its device objects and its
// drawing in the 3-D views.
#include "routing/Street.h"

#include "mission/PhotoOp.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/win/MessageBox.h"
#include "resources/StreetTexture.h"
#include "routing/CurrentViewMode.h"
#include "scene/render/ShaderParameters.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace {

constexpr const char* kStreetRestoreCaption = "CStreet::RestoreDeviceObjects()";
// Image and mip filter: triangle, mirrored at the edges.
constexpr DWORD kStreetTextureFilter
    = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR_U | D3DX_FILTER_MIRROR_V | D3DX_FILTER_MIRROR_W;
// Vertices follow the terrain at this spacing along the street.
constexpr float kVertexStep = 1.0f;

// Clearing first leaves the fields not set below, such as Power, at zero.
D3DMATERIAL9 PieceMaterial(D3DCOLORVALUE diffuse, D3DCOLORVALUE specular, D3DCOLORVALUE emissive)
{
    D3DMATERIAL9 material;
    std::memset(&material, 0, sizeof material);
    material.Diffuse = diffuse;
    material.Ambient = {0, 0, 0, 1};
    material.Specular = specular;
    material.Emissive = emissive;
    return material;
}

// View mode 1: black bands, yellow where a photo-op waits, red where it
// was red-flagged.
const D3DMATERIAL9 kPlainPiece = PieceMaterial({0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0});
const D3DMATERIAL9 kPhotoOpPiece = PieceMaterial({0.4f, 0.4f, 0.4f, 1}, {0, 0, 0, 1}, {0.4f, 0.4f, 0, 1});
const D3DMATERIAL9 kThreatPiece = PieceMaterial({0.4f, 0.4f, 0.4f, 1}, {0, 0, 0, 1}, {0.8f, 0, 0, 1});

// The caps start zeroed, so if the query fails the version reads 0 and the caller falls back to
// the 1.1 technique.
bool HasPixelShader2(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

} // namespace

// One texture serves all streets, so a call loads it only while there is none. A failed load
// leaves the pointer null and the next call tries again.
HRESULT CStreet::LoadSharedTexture(IDirect3DDevice9* pDevice)
{
    if (s_pTexture)
        return S_OK;
    const HRESULT hr = D3DXCreateTextureFromResourceExA(
        pDevice, nullptr, StreetTextureResource(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
        D3DPOOL_MANAGED, kStreetTextureFilter, kStreetTextureFilter, 0, nullptr, nullptr, &s_pTexture);
    if (FAILED(hr)) {
        s_pTexture = nullptr;
        MessageBox(nullptr, "Failed to load street texture", kStreetRestoreCaption, MB_OK | MB_ICONERROR);
    }
    return hr;
}

void CStreet::ReleaseSharedTexture()
{
    if (s_pTexture)
        s_pTexture->Release();
    s_pTexture = nullptr;
}

// The steps build on each other: the pieces come from the street's ends and crossings, the bounds
// from the strip, the buffer last. The texture comes before the buffer check, so a street that
// still has its buffer also brings a released texture back.
HRESULT CStreet::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const HRESULT hr = LoadSharedTexture(pDevice);
    if (FAILED(hr))
        return hr;
    // A standing buffer means the strip is built; a changed street has to drop it first to be cut
    // anew.
    if (m_pVB)
        return S_OK;
    ComputeCorners();
    std::vector<STREETVERTEX> vertices;
    // Room for the longest strip: up to two pieces a crossing and one last, each with up to four
    // vertices beyond two per step. Length 10 with one crossing reserves 32.
    vertices.reserve(m_Intersections.size() * 8 + 2 * size_t(m_fLength / kVertexStep) + 4);
    CutSubMeshes(&vertices);
    m_Vertices = std::move(vertices);
    ComputeBoundingSphere();
    // A street without length has no pieces, and a buffer of zero bytes cannot be made.
    if (m_Vertices.empty())
        return S_OK;
    return CreateVertexBuffer(pDevice);
}

// The buffer is in the default pool, which does not survive a device reset, so m_Vertices keeps
// the data. The strip must not be empty.
HRESULT CStreet::CreateVertexBuffer(IDirect3DDevice9* pDevice)
{
    const UINT nBytes = UINT(m_Vertices.size() * sizeof(STREETVERTEX));
    HRESULT hr = pDevice->CreateVertexBuffer(nBytes, 0, D3DFVF_STREETVERTEX, D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        MessageBox(nullptr, "Failed to create vertex buffer for street", kStreetRestoreCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    void* pData = nullptr;
    hr = m_pVB->Lock(0, 0, &pData, 0);
    if (FAILED(hr)) {
        // Without its contents the buffer would draw garbage.
        m_pVB->Release();
        m_pVB = nullptr;
        MessageBox(nullptr, "Failed to lock vertex buffer for street", kStreetRestoreCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    std::memcpy(pData, m_Vertices.data(), nBytes);
    m_pVB->Unlock();
    return S_OK;
}

// Appends the piece's vertices to the shared strip, a pair for each step along the street, and
// notes where they start. A piece from 4 to 6.5 gets pairs at 4, 5, 6 and 6.5.
void CStreet::BuildSubMeshVertices(SUBMESH* pPiece, std::vector<STREETVERTEX>* pVertices, float c, float s) const
{
    const bool bHidden = (pPiece->dwFlags & SUBMESH_HIDDEN) != 0;
    const float h = m_fWidth / 2;
    pPiece->nFirstVertex = int(pVertices->size());
    // A strip of n vertices has n - 2 triangles: counting from -2, four pairs end at 6.
    pPiece->nPrimitiveCount = -2;
    for (float f = pPiece->fStart;;) {
        // A hidden piece puts both vertices of a pair on one side: it has no
        // area and the other street's crossing shows.
        const float sides[2] = {h, bHidden ? h : -h};
        for (int k = 0; k < 2; ++k) {
            const float q = sides[k];
            STREETVERTEX vertex;
            vertex.p.x = m_vStart.x + f * c - q * s;
            vertex.p.y = m_vStart.y + f * s + q * c;
            vertex.p.z = CTerrain::GetElevation(vertex.p.x, vertex.p.y, &vertex.n) + kSurfaceHeight;
            // The texture repeats lengthwise once per street width; across, it spans the one row
            // that m_nTexture picks.
            vertex.u = f / m_fWidth;
            vertex.v = float(m_nTexture + k) / kTextureRows;
            pVertices->push_back(vertex);
        }
        pPiece->nPrimitiveCount += 2;
        if (f >= pPiece->fEnd)
            break;
        // The min puts the last pair exactly on the end, which stops the loop. A hidden piece
        // needs only its two ends.
        f = bHidden ? pPiece->fEnd : std::min(f + kVertexStep, pPiece->fEnd);
    }
}

// The sphere sits round the bounding box, with half its diagonal as radius: a flat 6 by 8 box
// gives 5.
void CStreet::ComputeBoundingSphere()
{
    if (m_Vertices.empty()) {
        m_vBoundingCenter = D3DXVECTOR3(0, 0, 0);
        m_fBoundingRadius = 0;
        return;
    }
    D3DXVECTOR3 lo = m_Vertices[0].p, hi = m_Vertices[0].p;
    for (const STREETVERTEX& vertex : m_Vertices) {
        D3DXVec3Minimize(&lo, &lo, &vertex.p);
        D3DXVec3Maximize(&hi, &hi, &vertex.p);
    }
    m_vBoundingCenter = (lo + hi) / 2;
    const D3DXVECTOR3 span = hi - lo;
    m_fBoundingRadius = D3DXVec3Length(&span) / 2;
}

void CStreet::GetBoundingSphere(D3DXVECTOR3* pCenter, float* pRadius) const
{
    *pCenter = m_vBoundingCenter;
    *pRadius = m_fBoundingRadius;
}

void CStreet::DeleteDeviceObjects()
{
    // The strip's copy and the pieces stay: a reset rebuilds the same ones.
    if (m_pVB)
        m_pVB->Release();
    // Null tells RestoreDeviceObjects to build the buffer again.
    m_pVB = nullptr;
    ReleaseSharedTexture();
}

// The view mode and the effects at hand decide how the strip is drawn. Without its effect, mode 0
// falls back to the plain texture, and the night-vision and infrared modes to coloured pieces.
void CStreet::Render(IDirect3DDevice9* pDevice)
{
    // The draw calls count size() - 2 unsigned, so an empty strip must stop here.
    if (m_Vertices.empty() || !m_pVB || !IsSphereInView(&m_vBoundingCenter, m_fBoundingRadius))
        return;
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(STREETVERTEX));
    const int nViewMode = CurrentViewMode();
    const char* pszDefault = HasPixelShader2(pDevice) ? "Default_2_0" : "Default_1_1";
    if ((nViewMode == CCamera::kViewModeNightVision || nViewMode == CCamera::kViewModeInfrared) &&
        GetNightVisionEffect()) {
        RenderWithEffect(pDevice, GetNightVisionEffect(),
                         nViewMode == CCamera::kViewModeInfrared ? "DefaultInfrared" : pszDefault, 0);
    } else if (nViewMode == 0 && GetLightsEffect()) {
        RenderWithEffect(pDevice, GetLightsEffect(), pszDefault, FLT_MAX);
    } else {
        pDevice->SetFVF(D3DFVF_STREETVERTEX);
        // A vertex shader left set by an earlier draw would override the fixed pipeline.
        pDevice->SetVertexShader(nullptr);
        if (nViewMode == 0)
            RenderTextured(pDevice);
        else
            RenderSubMeshes(pDevice);
    }
}

bool CStreet::GetOpaqueDrawDistance(float* pfDistance)
{
    // The strip's vertices are in world units: its bounds say where it is.
    *pfDistance = GetDistanceToCamera(m_vBoundingCenter);
    return true;
}

void CStreet::RenderWithEffect(IDirect3DDevice9* pDevice, ID3DXEffect* pEffect, const char* pszTechnique,
                               float fRange)
{
    pDevice->SetVertexDeclaration(GetVertexDeclaration());
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Set before BeginPass, since parameters changed inside a pass need CommitChanges to count.
    SetShaderParameters(GetMaterial(), GetWorldMatrix(), &identity, nullptr, pEffect, fRange, this);
    pEffect->SetTechnique(pszTechnique);
    UINT nPasses = 0;
    pEffect->Begin(&nPasses, 0);
    for (UINT i = 0; i < nPasses; ++i) {
        pEffect->BeginPass(i);
        // The whole strip goes in one call: a piece begins where the last one ended, so the
        // triangles joining them have no area.
        pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, UINT(m_Vertices.size()) - 2);
        pEffect->EndPass();
    }
    pEffect->End();
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CStreet::RenderTextured(IDirect3DDevice9* pDevice)
{
    pDevice->SetTexture(0, s_pTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetMaterial(GetMaterial());
    pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, UINT(m_Vertices.size()) - 2);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

// Goes piece by piece because a strip drawn at once can carry only one material.
void CStreet::RenderSubMeshes(IDirect3DDevice9* pDevice)
{
    // With a texture set, its image would mix into the band colours.
    pDevice->SetTexture(0, nullptr);
    for (const SUBMESH& piece : m_SubMeshes) {
        if (piece.nPrimitiveCount <= 0 || (piece.dwFlags & SUBMESH_HIDDEN))
            continue;
        const D3DMATERIAL9* pMaterial = &kPlainPiece;
        if (piece.pPhotoOp)
            pMaterial = piece.pPhotoOp->IsRedFlagged() ? &kThreatPiece : &kPhotoOpPiece;
        pDevice->SetMaterial(pMaterial);
        pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, UINT(piece.nFirstVertex), UINT(piece.nPrimitiveCount));
    }
}
