// The path follower's device objects and its route ribbon: a band one unit
// wide lying 0.4 above the ground line of each segment, textured with the
// tyre tread, drawn dark behind the selected convoy's rear truck and warm
// ahead of it, grey for the other convoys.
#include "routing/PathFollower.h"

#include "app/log/Log.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/TreadTexture.h"
#include "routing/ConvoyVehicle.h"
#include "routing/Street.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/ScreenRecords.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

using platform::gfx::SafeRelease;

// Shared by the ribbon and the schema strips of every follower, so it is created once, by the
// first follower restored while it is null.
IDirect3DTexture9* CPathFollower::s_pSchemaTexture = nullptr;

namespace {

constexpr const char* kPathFollowerRestoreCaption = "CPathFollower::RestoreDeviceObjects()";
constexpr float kRibbonHalfWidth = 0.5f;
constexpr float kRibbonLift = 0.4f;
// Texture repeats per world unit: along x the tread repeats every 2 units, along y every 4/3
// units.
constexpr float kTextureScaleU = 0.5f;
constexpr float kTextureScaleV = 0.75f;

// Diffuse and ambient are black, so lights add nothing and the emissive colour alone sets the
// band's shade at any time of day. Alpha is 1 throughout, which leaves transparency to the
// texture.
D3DMATERIAL9 RibbonMaterial(float r, float g, float b)
{
    D3DMATERIAL9 material;
    std::memset(&material, 0, sizeof material);
    material.Diffuse = {0, 0, 0, 1};
    material.Ambient = {0, 0, 0, 1};
    material.Emissive = {r, g, b, 1};
    return material;
}

// There is no travelled shade for unselected convoys, because GetTravelledQuads returns 0 for
// them.
const D3DMATERIAL9 kTravelled = RibbonMaterial(0.3f, 0.3f, 0.3f);
const D3DMATERIAL9 kAheadSelected = RibbonMaterial(1.0f, 0.8f, 0.7f);
const D3DMATERIAL9 kAheadOther = RibbonMaterial(0.5f, 0.5f, 0.5f);

// The frame of one segment's band: its first axis runs from the segment's
// start up the slope to its end, its origin half a unit before the start.
D3DXMATRIX SegmentFrame(const D3DXVECTOR2& a, float ha, float fHeading, float fSlope)
{
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, a.x, a.y, ha);
    MatrixRotateWorldAxes(&frame, 0, 0, fHeading);
    MatrixRotateLocalAxes(&frame, 0, 0, fSlope);
    // D3DX matrices transform row vectors: the first row is the band's own x axis in world space
    // and the fourth its origin. Subtracting half the first row therefore moves the origin back
    // along the slope, not just level with the ground.
    frame._41 -= frame._11 * 0.5f;
    frame._42 -= frame._12 * 0.5f;
    frame._43 -= frame._13 * 0.5f;
    return frame;
}

void LogRouteTooLong(const char* pszName, size_t nVertices)
{
    // snprintf cuts a long name to the buffer, so the line stays terminated whatever the convoy is
    // called.
    char line[160];
    std::snprintf(line, sizeof line, "ERROR: the route of \"%s\" is too long for its ribbon (%zu vertices)", pszName,
                  nVertices);
    LogPrint(line);
}

} // namespace

// Works in plain memory without a device. Each segment adds its own run of vertex pairs and joins
// them into quads; no quad links one segment to the next. The quads lie in route order, which
// GetTravelledQuads and RenderTransparent need in order to split the ribbon with a single index
// offset.
bool CPathFollower::BuildRibbon(std::vector<STREETVERTEX>* pVertices, std::vector<WORD>* pIndices) const
{
    pVertices->clear();
    pIndices->clear();
    if (m_Segments.empty())
        return false;
    // An estimate that saves regrowth: a segment of length L gives 2 * (int(L) + 2) vertices,
    // which is at most 2L + 4.
    pVertices->reserve(size_t(3 * GetLength()) + 4 * m_Segments.size());
    bool bFirst = true;
    float X0 = 0, Y0 = 0;
    for (const PATHSEGMENT& segment : m_Segments) {
        // A segment made by hand, on no street, lies nowhere to draw.
        if (!segment.pStreet)
            continue;
        const D3DXVECTOR2 a = segment.pStreet->GetIntersectionPoint(segment.nFrom);
        const D3DXVECTOR2 b = segment.pStreet->GetIntersectionPoint(segment.nTo);
        const float ha = CTerrain::GetElevation(a.x, a.y), hb = CTerrain::GetElevation(b.x, b.y);
        const D3DXVECTOR2 span = b - a;
        const float L = D3DXVec2Length(&span);
        const D3DXMATRIX frame = SegmentFrame(a, ha, std::atan2(span.y, span.x), std::atan2(hb - ha, L));
        // One cross-section per whole unit plus one at the very end. For L = 3.5 this is 5 steps
        // at x = 0, 1, 2, 3 and 3.5, making 10 vertices and 4 quads. For L = 3 the clamp below
        // puts the last two steps both at 3, so the final quad has no area and does no harm.
        const int nSteps = int(L) + 2;
        const size_t nBase = pVertices->size();
        for (int j = 0; j < nSteps; ++j) {
            const float x = std::min(float(j), L);
            for (float y : {-kRibbonHalfWidth, kRibbonHalfWidth}) {
                const D3DXVECTOR3 local(x, y, kRibbonLift);
                STREETVERTEX v{};
                D3DXVec3TransformCoord(&v.p, &local, &frame);
                v.n = D3DXVECTOR3(0, 0, 1);
                // The first vertex of the whole ribbon is the texture origin for all segments.
                // Texture coordinates follow world position from there, so they do not restart at
                // a junction; keeping them relative also keeps them small far from the world's
                // origin.
                if (bFirst) {
                    X0 = v.p.x;
                    Y0 = v.p.y;
                    bFirst = false;
                }
                v.u = (v.p.x - X0) * kTextureScaleU;
                v.v = (v.p.y - Y0) * kTextureScaleV;
                pVertices->push_back(v);
            }
        }
        for (int j = 0; j + 1 < nSteps; ++j) {
            const size_t v0 = nBase + 2 * size_t(j);
            // Two triangles per quad. Even offsets lie on the -kRibbonHalfWidth side and odd ones
            // on the other, and v0 + 2 begins the next cross-section. The six indices per quad are
            // what the divisions by 6 elsewhere rely on.
            for (size_t k : {v0, v0 + 2, v0 + 1, v0 + 1, v0 + 2, v0 + 3})
                pIndices->push_back(WORD(k));
        }
    }
    // 16-bit indices cannot reach beyond this; the words written above
    // wrapped, so nothing of them is kept.
    if (pVertices->size() > size_t(kMaxRibbonVertices)) {
        LogRouteTooLong(m_strName.c_str(), pVertices->size());
        pVertices->clear();
        pIndices->clear();
        return false;
    }
    return true;
}

// Creates only what is still null, so it may be called again at any time; to rebuild after a route
// change, the old objects must be released first, as Replan does. A follower without segments has
// nothing to draw and counts as a success.
HRESULT CPathFollower::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_Segments.empty() || !pDevice)
        return S_OK;
    if (!s_pSchemaTexture) {
        const DWORD dwFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
        const HRESULT hr = D3DXCreateTextureFromResourceExA(
            pDevice, nullptr, TreadTextureResource(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, dwFilter, dwFilter, 0, nullptr, nullptr, &s_pSchemaTexture);
        if (FAILED(hr)) {
            s_pSchemaTexture = nullptr;
            MessageBox(nullptr, "Failed to create schema texture", kPathFollowerRestoreCaption, MB_OK | MB_ICONERROR);
            return hr;
        }
    }
    if (!m_pSchemaVB) {
        const HRESULT hr = CreateSchemaBuffer(pDevice);
        if (FAILED(hr))
            return hr;
    }
    // Comes last, so that a ribbon failure leaves the texture and the schema buffer in place.
    return m_pRibbonVB ? S_OK : CreateRibbon(pDevice);
}

HRESULT CPathFollower::CreateSchemaBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCREENVERTEX), 0, SCREENVERTEX::FVF, D3DPOOL_DEFAULT,
                                             &m_pSchemaVB, nullptr);
    if (FAILED(hr)) {
        m_pSchemaVB = nullptr;
        MessageBox(nullptr, "Failed to create schema vertex buffer", kPathFollowerRestoreCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    SCREENVERTEX* pVertices = nullptr;
    hr = m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0);
    if (FAILED(hr)) {
        m_pSchemaVB->Release();
        m_pSchemaVB = nullptr;
        MessageBox(nullptr, "Failed to lock schema vertex buffer", kPathFollowerRestoreCaption, MB_OK | MB_ICONERROR);
        return hr;
    }
    // Starting values only: RenderSchema overwrites all four vertices, texture coordinates
    // included, before each draw.
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        pVertices[i] = SCREENVERTEX{0, 0, 1.0f, 1.0f, 0, kUV[i][0], kUV[i][1]};
    m_pSchemaVB->Unlock();
    return S_OK;
}

HRESULT CPathFollower::CreateRibbon(IDirect3DDevice9* pDevice)
{
    std::vector<STREETVERTEX> vertices;
    std::vector<WORD> indices;
    // No ribbon is not an error. The buffers stay null, and Render then queues nothing for this
    // follower.
    if (!BuildRibbon(&vertices, &indices) || indices.empty())
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(UINT(vertices.size() * sizeof(STREETVERTEX)), 0, D3DFVF_STREETVERTEX,
                                             D3DPOOL_DEFAULT, &m_pRibbonVB, nullptr);
    // Each step runs only while hr still holds success, so the first failure skips the rest and
    // reaches the one cleanup below.
    if (SUCCEEDED(hr))
        hr = pDevice->CreateIndexBuffer(UINT(indices.size() * sizeof(WORD)), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                        &m_pRibbonIB, nullptr);
    void* pData = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = m_pRibbonVB->Lock(0, 0, &pData, 0))) {
        std::memcpy(pData, vertices.data(), vertices.size() * sizeof(STREETVERTEX));
        m_pRibbonVB->Unlock();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = m_pRibbonIB->Lock(0, 0, &pData, 0))) {
        std::memcpy(pData, indices.data(), indices.size() * sizeof(WORD));
        m_pRibbonIB->Unlock();
    }
    if (FAILED(hr)) {
        // A half-made ribbon is no ribbon: the convoy drives on without it,
        // and its route still shows on the schema map.
        ReleaseRibbon();
        return hr;
    }
    // Set only once both buffers are filled, so the counts never describe a ribbon that cannot be
    // drawn.
    m_nVertexCount = int(vertices.size());
    m_nIndexCount = int(indices.size());
    return S_OK;
}

void CPathFollower::ReleaseRibbon()
{
    SafeRelease(m_pRibbonVB);
    SafeRelease(m_pRibbonIB);
    m_nVertexCount = 0;
    m_nIndexCount = 0;
}

void CPathFollower::ReleaseOwnBuffers()
{
    SafeRelease(m_pSchemaVB);
    ReleaseRibbon();
}

// Default-pool buffers must be gone before the device can be reset, which is why
// InvalidateDeviceObjects comes here too. The texture is shared: releasing it takes it from every
// follower until a RestoreDeviceObjects call creates it again.
void CPathFollower::DeleteDeviceObjects()
{
    if (s_pSchemaTexture)
        s_pSchemaTexture->Release();
    s_pSchemaTexture = nullptr;
    ReleaseOwnBuffers();
}

float CPathFollower::GetRearTruckDistance()
{
    // The last truck among the children is taken as the rear one, just as Turn takes the first as
    // the lead. The cast relies on the type asked for.
    auto* pRear = static_cast<CConvoyVehicle*>(GetLastChild(OBJTYPE_CONVOYVEHICLE));
    return pRear ? pRear->GetDistance() : 0.0f;
}

// Converts distance to quads by proportion: with 400 quads, a route of 200 and the rear truck at
// 50, the result is 100. Quads at segment ends can be shorter than one unit, so the colour border
// is approximate. The clamp keeps the result usable as an index offset.
int CPathFollower::GetTravelledQuads()
{
    const int q = m_nIndexCount / 6;
    const float fLength = GetLength();
    // Written as !(fLength > 0) so that a NaN length is turned away along with zero, before the
    // division.
    if (this != s_pSelected || !GetLastChild(OBJTYPE_CONVOYVEHICLE) || !(fLength > 0))
        return 0;
    return std::clamp(int(GetRearTruckDistance() * float(q) / fLength), 0, q);
}

void CPathFollower::Render(IDirect3DDevice9*)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    // FLT_MAX is the sort distance, farther than any real object, so other see-through objects
    // blend over the ribbon.
    if (m_pRibbonVB && pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution)
        QueueTransparent(FLT_MAX);
}

void CPathFollower::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (!m_pRibbonVB || !m_pRibbonIB)
        return;
    const int q = m_nIndexCount / 6;
    const int a = GetTravelledQuads();
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The band is blended, so it must not write depth, or it could hide see-through objects drawn
    // after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetFVF(D3DFVF_STREETVERTEX);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pRibbonVB, 0, sizeof(STREETVERTEX));
    pDevice->SetIndices(m_pRibbonIB);
    const UINT nVertices = UINT(m_nVertexCount);
    // The index buffer is split at quad a. With q = 400 and a = 100, the first call draws 200
    // triangles and the second starts at index 600 and draws 600. Each call is skipped when its
    // part is empty, as Direct3D 9 expects at least one primitive.
    if (a > 0) {
        pDevice->SetMaterial(&kTravelled);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, nVertices, 0, UINT(2 * a));
    }
    if (a < q) {
        pDevice->SetMaterial(this == s_pSelected ? &kAheadSelected : &kAheadOther);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, nVertices, UINT(6 * a), UINT(2 * (q - a)));
    }
    // Puts back the states that objects drawn later count on; a state added above needs its
    // counterpart here.
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}
