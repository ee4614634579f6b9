// A mission in the 3-D scene: its route as a line coloured by the coverage
// marks of mission analysis, and for UAV missions in the low-resolution view
// a translucent tube under the route that reaches down to the ground and
// shows how far the first flight has got.
#include "mission/Mission.h"

#include "aircraft/Flight.h"
#include "mission/PntVertex.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/MissionTextures.h"
#include "scene/render/ShaderParameters.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>

// Null while no mission holds a reference. HoldSplineTexture chooses between creating and AddRef
// by this, so the last release has to set it back to null.
IDirect3DTexture9* CMission::s_pSplineTexture = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kMissionRestoreCaption = "CMission::RestoreDeviceObjects()";

// A route point with its coverage as a 1-D texture coordinate.
struct SPLINEVERTEX {
    D3DXVECTOR3 p;
    float u;
};
static_assert(sizeof(SPLINEVERTEX) == 16, "spline vertices are 16 bytes");
// The size flag makes the texture coordinate a single float. Without it Direct3D would expect two,
// and the format would no longer match the 12 + 4 bytes of SPLINEVERTEX.
constexpr DWORD kSplineFvf = D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0);


// A join has 30 / 3 = 10 triangles, as many as a ring has vertices. DrawTube uses this constant
// for both counts, so a change to the cross-section must look there too.
constexpr int kRingVertices = 10;
constexpr int kRingIndices = 30;
constexpr int kRingSpacing = 25;
// Keeps the walls' feet below the roof, whose points lie at most one unit down, even where the
// route touches or passes under the ground.
constexpr float kMinimumWallHeight = 5.0f;
constexpr float kCoveredU = 0.8f;
constexpr float kUncoveredU = 0.2f;
// The line of a loop ends this far short of its length, just past the start.
constexpr float kEndMargin = 0.01f;

// One ring's cross-section: local point, the normal's across and up
// components, and u.
struct RingPoint {
    float x, y, z, ny, nz, u;
};
// A bevelled roof just below the route; points 8 and 9 are the walls' feet,
// placed from the ring's height above the ground.
constexpr RingPoint kRing[8] = {
    {1, -1, -1, 1, 0, 0},           {1, -1, -1, 0.7f, 0.7f, 0},    {0.8f, -0.8f, -0.8f, 0.7f, 0.7f, 0.7f},
    {0.8f, -0.8f, -0.8f, 0, 1, 0},  {0.8f, 0.8f, -0.8f, 0, 1, 0},  {0.8f, 0.8f, -0.8f, -0.7f, 0.7f, 0},
    {1, 1, -1, -0.7f, 0.7f, 0.7f},  {1, 1, -1, -1, 0, 0},
};
// Ten triangles joining ring r to ring r + 10, offsets from r.
constexpr int kRingJoin[kRingIndices] = {10, 0,  9,  10, 9,  19, 11, 12, 2,  11, 2,  1,  13, 14, 4,
                                         13, 4, 3, 15, 16, 6, 15, 6, 5, 17, 18, 8, 17, 8, 7};

HRESULT ReportMissionFailure(const char* pszText, HRESULT hr)
{
    MessageBox(nullptr, pszText, kMissionRestoreCaption, MB_OK | MB_ICONERROR);
    return hr;
}

D3DMATERIAL9 TubeMaterial()
{
    D3DMATERIAL9 material{};
    material.Diffuse = {0, 0, 0.5f, 0.2f};
    material.Ambient = {0, 0, 0.5f, 0.2f};
    material.Specular = {1, 1, 1, 1};
    return material;
}

// With no current camera the result is -1, which is not the 0 that Render accepts.
int CurrentViewMode()
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    return camera ? camera->GetViewMode() : -1;
}

} // namespace

// May be called repeatedly: an existing line buffer means the route is already built, and the
// texture is held once however often this runs. A changed route therefore shows only after
// DeleteDeviceObjects has cleared the old buffers.
HRESULT CMission::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    m_TubeMaterial = TubeMaterial();
    if (m_pSplineVB)
        return S_OK;
    if (const HRESULT hr = HoldSplineTexture(pDevice); FAILED(hr))
        return hr;
    // A route with no length or no samples is not an error. It gets no buffers, and Render skips
    // it because m_pSplineVB stays null.
    if (GetLength() <= 0.0f || m_Samples.empty())
        return S_OK;
    return CreateRouteBuffers(pDevice, GetSampleCount());
}

// Every mission draws its route with the one coverage texture; each holds a
// reference, so the texture lives as long as any mission still draws.
HRESULT CMission::HoldSplineTexture(IDirect3DDevice9* pDevice)
{
    // One reference per mission, so that the single Release in LetGoOfSplineTexture balances it.
    if (m_bHoldsSplineTexture)
        return S_OK;
    if (s_pSplineTexture) {
        s_pSplineTexture->AddRef();
    } else {
        // The reference that creation returns is this mission's own, so this branch needs no
        // AddRef.
        const HRESULT hr = D3DXCreateTextureFromResourceExA(
            pDevice, nullptr, SplineTextureResource(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
            D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &s_pSplineTexture);
        if (FAILED(hr)) {
            s_pSplineTexture = nullptr;
            return ReportMissionFailure("Failed to create spline texture", hr);
        }
    }
    m_bHoldsSplineTexture = true;
    return S_OK;
}

void CMission::LetGoOfSplineTexture()
{
    if (!m_bHoldsSplineTexture)
        return;
    m_bHoldsSplineTexture = false;
    // Release returns the count that remains. At zero the texture is gone, and a pointer left
    // behind would make the next HoldSplineTexture call AddRef on a destroyed object.
    if (s_pSplineTexture->Release() == 0)
        s_pSplineTexture = nullptr;
}

// Creates and locks all three buffers before anything is written, because FillRouteBuffers fills
// them in one pass. Each failure unlocks what is locked so far and then drops everything. The tube
// buffers have room for a ring at every sample, though far fewer are written: 101 samples reserve
// 1010 vertices, while rings at samples 1, 26, 51 and 76 use 40.
HRESULT CMission::CreateRouteBuffers(IDirect3DDevice9* pDevice, int nSamples)
{
    const UINT n = UINT(nSamples);
    // Buffers in the default pool do not survive a device reset; they have to be released before
    // it and built again afterwards.
    HRESULT hr = pDevice->CreateVertexBuffer(n * sizeof(SPLINEVERTEX), 0, kSplineFvf, D3DPOOL_DEFAULT, &m_pSplineVB,
                                             nullptr);
    if (FAILED(hr)) {
        m_pSplineVB = nullptr;
        return ReportMissionFailure("Failed to create vertex buffer for spline", hr);
    }
    void* pSpline = nullptr;
    if (FAILED(hr = m_pSplineVB->Lock(0, 0, &pSpline, 0))) {
        DeleteDeviceObjects();
        return ReportMissionFailure("Failed to lock vertex buffer for spline", hr);
    }
    hr = pDevice->CreateVertexBuffer(n * kRingVertices * sizeof(PNTVERTEX), 0, kPntFvf, D3DPOOL_DEFAULT, &m_pTubeVB,
                                     nullptr);
    if (FAILED(hr)) {
        m_pTubeVB = nullptr;
        m_pSplineVB->Unlock();
        DeleteDeviceObjects();
        return ReportMissionFailure("Failed to create vertex buffer for tube", hr);
    }
    void* pTube = nullptr;
    if (FAILED(hr = m_pTubeVB->Lock(0, 0, &pTube, 0))) {
        m_pSplineVB->Unlock();
        DeleteDeviceObjects();
        return ReportMissionFailure("Failed to lock vertex buffer for tube", hr);
    }
    hr = pDevice->CreateIndexBuffer(n * kRingIndices * sizeof(std::uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                    &m_pTubeIB, nullptr);
    if (FAILED(hr))
        m_pTubeIB = nullptr;
    void* pIndices = nullptr;
    // Without a buffer there is nothing to lock, so the creation error is carried over. One branch
    // then cleans up after both failures, and hr tells which message applies.
    const HRESULT hrLock = m_pTubeIB ? m_pTubeIB->Lock(0, 0, &pIndices, 0) : hr;
    if (FAILED(hr) || FAILED(hrLock)) {
        m_pSplineVB->Unlock();
        m_pTubeVB->Unlock();
        DeleteDeviceObjects();
        return FAILED(hr) ? ReportMissionFailure("Failed to create index buffer for tube", hr)
                          : ReportMissionFailure("Failed to lock Index buffer for tube", hrLock);
    }
    FillRouteBuffers(static_cast<BYTE*>(pSpline), static_cast<BYTE*>(pTube), static_cast<BYTE*>(pIndices));
    m_pSplineVB->Unlock();
    m_pTubeVB->Unlock();
    m_pTubeIB->Unlock();
    // Set only once the buffers are filled, since Render takes a count of two or more as leave to
    // draw.
    m_nSplineVertices = nSamples;
    return S_OK;
}

void CMission::FillRouteBuffers(BYTE* pSpline, BYTE* pTubeVertices, BYTE* pTubeIndices)
{
    const int n = GetSampleCount();
    const float length = GetLength();
    auto* pLine = reinterpret_cast<SPLINEVERTEX*>(pSpline);
    m_nTubeRings = 0;
    for (int g = 0; g < n; ++g) {
        // The first ring is at sample 1, one step along, and the loop's last sample falls on the
        // same distance. Its extra ring thus coincides with the first and closes the tube.
        const bool bLoopEnd = IsLoop() && g == n - 1;
        float d = std::min(float(g) * m_fStep, length - kEndMargin);
        if (bLoopEnd)
            d = std::min(m_fStep, length - kEndMargin); // the line closes just past the start
        D3DXVECTOR3 position(0, 0, 0);
        GetPositionAtDistance(d, &position);
        // Coverage is baked into the vertex here, so marks made later do not recolour the line
        // until the buffers are filled again.
        pLine[g] = {position, GetCoverage(d) ? kCoveredU : kUncoveredU};
        // Only one sample in 25 gets a ring: the tube needs no finer steps.
        if (g % kRingSpacing == 1 || bLoopEnd)
            AddTubeRing(d, pTubeVertices, pTubeIndices);
    }
}

// Appends one ring, using m_nTubeRings as the write position in both buffers. If there is no
// matrix at this distance the count stays as it is, so the next ring takes the slot and the tube
// has no gap in its numbering.
void CMission::AddTubeRing(float d, BYTE* pTubeVertices, BYTE* pTubeIndices)
{
    D3DXMATRIX m;
    if (!GetMatrixAtDistance(d, &m))
        return;
    // Tilt the ring's x axis down so the roof leans under the route.
    m._13 = -0.5f;
    // Height of the route above the ground, but at least 5: a route at 120 over ground at 80 gives
    // 40, one at 82 gives 5.
    const float h = std::max(m._43 - CTerrain::GetElevation(m._41, m._42), kMinimumWallHeight);
    auto* pVertex = reinterpret_cast<PNTVERTEX*>(pTubeVertices) + kRingVertices * m_nTubeRings;
    RingPoint points[kRingVertices];
    std::copy(std::begin(kRing), std::end(kRing), points);
    // The feet spread sideways by half the height. On a level matrix with h = 40 they lie 20 to
    // each side and 40 ahead; the tilt adds 40 * 0.5 to the drop of 40, so they end 60 below the
    // route and reach into the ground.
    points[8] = {h, h / 2, -h, -1, 0, 0};
    points[9] = {h, -h / 2, -h, 1, 0, 0};
    for (int i = 0; i < kRingVertices; ++i) {
        const RingPoint& r = points[i];
        const D3DXVECTOR3 local(r.x, r.y, r.z);
        D3DXVECTOR3 world;
        D3DXVec3TransformCoord(&world, &local, &m);
        // The normal's first component carries the ring's route distance
        // for the tube's shading.
        pVertex[i] = {world, D3DXVECTOR3(d, r.ny, r.nz), r.u, 0};
    }
    // The indices join this ring to the one after it, which need not exist yet. Those of the last
    // ring point past the written vertices, and DrawTube leaves them out by drawing one join fewer
    // than there are rings.
    auto* pIndex = reinterpret_cast<std::uint16_t*>(pTubeIndices) + kRingIndices * m_nTubeRings;
    // Ring 2 starts at vertex 20, so its first triangle, 10, 0, 9 in the table, becomes 30, 20,
    // 29.
    const int base = kRingVertices * m_nTubeRings;
    for (int i = 0; i < kRingIndices; ++i)
        pIndex[i] = std::uint16_t(base + kRingJoin[i]);
    ++m_nTubeRings;
}

// Also clears up after a half-finished CreateRouteBuffers, when some of the buffers are still
// null. Buffers must be unlocked before this is called. The zeroed counts keep both render methods
// from drawing.
void CMission::DeleteDeviceObjects()
{
    LetGoOfSplineTexture();
    SafeRelease(m_pSplineVB);
    SafeRelease(m_pTubeVB);
    SafeRelease(m_pTubeIB);
    m_nSplineVertices = 0;
    m_nTubeRings = 0;
}

void CMission::Render(IDirect3DDevice9* pDevice)
{
    const int viewMode = CurrentViewMode();
    if (!s_bShowMissions || !m_pSplineVB || m_nSplineVertices < 2 ||
        (viewMode != 0 && viewMode != CCamera::kViewModeLowResolution))
        return;
    // The vertices are already in world space, so the world transform must not move them.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetTexture(0, s_pSplineTexture);
    pDevice->SetFVF(kSplineFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSplineVB, 0, sizeof(SPLINEVERTEX));
    pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, UINT(m_nSplineVertices - 1));
    pDevice->SetTexture(0, nullptr);
    // The tube is translucent and has to blend over what lies behind it, so it is queued by camera
    // distance and not drawn here. It takes two rings to make one join.
    if (viewMode == CCamera::kViewModeLowResolution && m_nType == kTypeUav && m_nTubeRings > 1)
        QueueTransparent(GetDistanceToCamera());
}

void CMission::RenderTransparent(IDirect3DDevice9* pDevice)
{
    if (!m_pTubeVB || !m_pTubeIB || m_nTubeRings < 2)
        return;
    pDevice->SetTexture(0, nullptr);
    pDevice->SetStreamSource(0, m_pTubeVB, 0, sizeof(PNTVERTEX));
    pDevice->SetIndices(m_pTubeIB);
    // Depth is tested but not written: nearer solid objects still hide the tube, while the tube
    // does not block translucent things drawn after it.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    DrawTube(pDevice);
    // These are fixed values, not the states found on entry. A state newly changed above needs its
    // own line here, or it leaks into later drawing.
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CMission::DrawTube(IDirect3DDevice9* pDevice)
{
    const UINT vertices = UINT(kRingVertices * m_nTubeRings);
    // Five rings give 50 vertices and four joins of ten triangles, 40 in all.
    const UINT triangles = UINT(kRingVertices * (m_nTubeRings - 1));
    auto drawBothSides = [&] {
        // Back faces first, so the near side blends over the far one.
        for (DWORD cull : {DWORD(D3DCULL_CW), DWORD(D3DCULL_CCW)}) {
            pDevice->SetRenderState(D3DRS_CULLMODE, cull);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, 0, triangles);
        }
    };
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ID3DXEffect* pEffect = GetParticleEffect();
    // Without the effect the fixed-function pipeline draws the tube in its plain material, and no
    // progress is shown.
    if (!pEffect) {
        pDevice->SetFVF(kPntFvf);
        pDevice->SetVertexShader(nullptr);
        pDevice->SetTransform(D3DTS_WORLD, &identity);
        pDevice->SetMaterial(&m_TubeMaterial);
        drawBothSides();
        return;
    }
    const CFlight* pFlight = CFlight::GetFirstFlight();
    pDevice->SetVertexDeclaration(GetVertexDeclaration());
    SetShaderParameters(&m_TubeMaterial, &identity, &identity, nullptr, pEffect, FLT_MAX, nullptr);
    // Both values are in the same route distance that AddTubeRing stored in each normal's first
    // component. With no flight the progress is 0.
    pEffect->SetFloat("fMissionProgress", pFlight ? pFlight->GetDistance() : 0.0f);
    pEffect->SetFloat("fMissionLength", GetLength());
    pEffect->SetTechnique("MissionTube");
    UINT nPasses = 0;
    pEffect->Begin(&nPasses, 0);
    for (UINT i = 0; i < nPasses; ++i) {
        pEffect->BeginPass(i);
        // Set after BeginPass, so that a fill mode in the pass itself cannot override the
        // wireframe choice.
        pDevice->SetRenderState(D3DRS_FILLMODE, GetShowWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
        drawBothSides();
        pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        pEffect->EndPass();
    }
    pEffect->End();
}
