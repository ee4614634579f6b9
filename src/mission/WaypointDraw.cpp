// A waypoint's device objects and 3-D drawing: the wedge marker, its soft
// ground shadow and the search-area band outside the racing game, the
// course gate in it, and the stencil shadow caster.
#include "mission/Waypoint.h"

#include "environment/ShadowVolume.h"
#include "mission/DeviceBufferFill.h"
#include "mission/Mission.h"
#include "mission/PntVertex.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/effects/D3DXEffect.h"
#include "platform/gfx/RefCounted.h"
#include "resources/MissionTextures.h"
#include "scene/markers/Gizmo.h"
#include "scene/render/ShaderParameters.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Keeps one set of marker, shadow and gate geometry for every waypoint, plus a search-area strip
// that each waypoint owns. RestoreDeviceObjects builds the strip, then the shared objects, then
// the shadow volume, which takes its buffers from the shared ones. Render splits on the game mode:
// mode 0 draws the course gate, other modes draw the wedge and band at once when opaque and queue
// the ground shadow and a faded wedge for RenderTransparent. Drawing tests the marker and gate
// buffers for null, because deleting the device objects of one waypoint takes the shared set from
// all.
IDirect3DVertexBuffer9* CWaypoint::s_pMarkerVB = nullptr;
IDirect3DIndexBuffer9* CWaypoint::s_pMarkerIB = nullptr;
IDirect3DTexture9* CWaypoint::s_pShadowTexture = nullptr;
IDirect3DTexture9* CWaypoint::s_pGateTexture = nullptr;
IDirect3DVertexBuffer9* CWaypoint::s_pShadowVB = nullptr;
IDirect3DVertexBuffer9* CWaypoint::s_pGateVB = nullptr;
IDirect3DIndexBuffer9* CWaypoint::s_pGateIB = nullptr;

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kWaypointCaption = "CWaypoint::RestoreDeviceObjects()";
constexpr const char* kBandCaption = "CWaypoint::RebuildSearchAreaVertexBuffer()";

// Member order and the 24-byte size must match kMarkerFvf, position then normal, since
// sizeof(MARKERVERTEX) is the stream stride for both the wedge and the search-area band.
struct MARKERVERTEX {
    D3DXVECTOR3 p;
    D3DXVECTOR3 n;
};
constexpr DWORD kMarkerFvf = D3DFVF_XYZ | D3DFVF_NORMAL;


// No corner is shared between faces, so each face keeps its own flat normal: 3 top + 3 bottom + 3
// sides of 4 make 18 vertices, and 1 + 1 + 3 * 2 make 8 triangles. FillMarker and
// FillMarkerIndices must agree with both counts.
constexpr int kMarkerVertices = 18;
constexpr int kMarkerTriangles = 8;
constexpr float kMarkerRadius = 3.0f;
// Two posts of 12 columns with 4 vertices each give 96, and the two banner faces add 8.
// GetShadowVertexBuffer also tells gate from wedge by this number, so it must stay different from
// kMarkerVertices.
constexpr int kGateVertices = 104;
// Each post has 12 * 6 wall triangles and 10 in its cap, 82 in all; two posts and the 4 banner
// triangles make 168.
constexpr int kGateTriangles = 168;
constexpr float kGateHalfWidth = 21.0f / 2;
constexpr float kGateHeight = 25.0f;
constexpr int kPostSides = 12;
// The shadow sits this far above the ground; the band too.
constexpr float kAboveGround = 1.0f;
constexpr float kOrbitMarkerScale = 0.5f;
constexpr float kGizmoSize = 3.0f;
constexpr int kShadowSetting = 3;

// The buffer goes into the default pool, so it must be released before the device can be reset. On
// failure the caller's pointer is null, which lets the null checks in CreateSharedDeviceObjects
// try again on the next restore.
HRESULT MakeVertexBuffer(IDirect3DDevice9* pDevice, UINT nBytes, DWORD dwFvf, IDirect3DVertexBuffer9** ppVB,
                         const char* pszCaption, const char* pszText)
{
    const HRESULT hr = pDevice->CreateVertexBuffer(nBytes, 0, dwFvf, D3DPOOL_DEFAULT, ppVB, nullptr);
    if (FAILED(hr)) {
        *ppVB = nullptr;
        return ReportDeviceFailure(pszCaption, pszText, hr);
    }
    return S_OK;
}

// Takes a count of indices, not bytes, unlike MakeVertexBuffer. Indices are 16 bits wide, matching
// the std::uint16_t arrays the fill functions write.
HRESULT MakeIndexBuffer(IDirect3DDevice9* pDevice, UINT nIndices, IDirect3DIndexBuffer9** ppIB, const char* pszText)
{
    const HRESULT hr = pDevice->CreateIndexBuffer(nIndices * sizeof(std::uint16_t), 0, D3DFMT_INDEX16,
                                                  D3DPOOL_DEFAULT, ppIB, nullptr);
    if (FAILED(hr)) {
        *ppIB = nullptr;
        return ReportDeviceFailure(kWaypointCaption, pszText, hr);
    }
    return S_OK;
}

// Reads the image from the running module's own resources and builds a full mip chain. The managed
// pool keeps a system-memory copy, so textures, unlike the buffers here, would outlive a device
// reset.
HRESULT LoadTexture(IDirect3DDevice9* pDevice, const char* pszResource, IDirect3DTexture9** ppTexture,
                    const char* pszText)
{
    const DWORD filter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR;
    const HRESULT hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, pszResource, D3DX_DEFAULT, D3DX_DEFAULT,
                                                        D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, filter,
                                                        filter, 0, nullptr, nullptr, ppTexture);
    if (FAILED(hr)) {
        *ppTexture = nullptr;
        return ReportDeviceFailure(kWaypointCaption, pszText, hr);
    }
    return S_OK;
}

// The flat wedge: tip ahead on +x, two rear corners, 0.3 thick.
void FillMarker(MARKERVERTEX* p)
{
    // About 120 degrees, which puts the rear corners near (-0.90, 1.56) and (-0.90, -1.56), behind
    // the origin the waypoint turns about.
    const float angle = 2.0954423f;
    const D3DXVECTOR2 tip(3, 0), rearPlus(1.8f * std::cos(angle), 1.8f * std::sin(angle));
    const D3DXVECTOR2 rearMinus(rearPlus.x, -rearPlus.y);
    auto at = [](const D3DXVECTOR2& v, float z) { return D3DXVECTOR3(v.x, v.y, z); };
    const float top = 0.15f, bottom = -0.15f;
    const D3DXVECTOR3 up(0, 0, 1), down(0, 0, -1), left(-1, 0, 0);
    const D3DXVECTOR3 sidePlus(std::cos(1.0461504f), std::sin(1.0461504f), 0);
    const D3DXVECTOR3 sideMinus(std::cos(5.2370353f), std::sin(5.2370353f), 0);
    const MARKERVERTEX vertices[kMarkerVertices] = {
        {at(tip, top), up},           {at(rearPlus, top), up},      {at(rearMinus, top), up},
        {at(tip, bottom), down},      {at(rearMinus, bottom), down}, {at(rearPlus, bottom), down},
        {at(rearPlus, top), sidePlus}, {at(tip, top), sidePlus},     {at(tip, bottom), sidePlus},
        {at(rearPlus, bottom), sidePlus}, {at(rearMinus, top), sideMinus}, {at(tip, top), sideMinus},
        {at(tip, bottom), sideMinus}, {at(rearMinus, bottom), sideMinus}, {at(rearMinus, top), left},
        {at(rearPlus, top), left},    {at(rearPlus, bottom), left}, {at(rearMinus, bottom), left},
    };
    std::memcpy(p, vertices, sizeof vertices);
}

void FillMarkerIndices(std::uint16_t* p)
{
    // Vertices 0-2 are the top, 3-5 the bottom, then four for each side in the order FillMarker
    // writes them. The side from vertex 10 is listed backwards (12, 11, 10) because its corners
    // mirror those of the side from vertex 6, and the winding has to face outward on both.
    static const std::uint16_t indices[3 * kMarkerTriangles] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  6,  8,  9,
                                                                12, 11, 10, 13, 12, 10, 14, 15, 16, 14, 16, 17};
    std::memcpy(p, indices, sizeof indices);
}

// A 6 by 6 square about the origin. The corners run round the edge because DrawGroundShadow draws
// them as a fan without indices.
void FillShadowQuad(PNTVERTEX* p)
{
    const D3DXVECTOR3 up(0, 0, 1);
    p[0] = {D3DXVECTOR3(-3, -3, 0), up, 0, 0};
    p[1] = {D3DXVECTOR3(3, -3, 0), up, 1, 0};
    p[2] = {D3DXVECTOR3(3, 3, 0), up, 1, 1};
    p[3] = {D3DXVECTOR3(-3, 3, 0), up, 0, 1};
}

// Two posts, each a thick lower part, a thin upper part and a cap, and a
// two-sided banner between them.
void FillGate(PNTVERTEX* p)
{
    for (int post = 0; post < 2; ++post) {
        const float y = post == 0 ? -kGateHalfWidth : kGateHalfWidth;
        for (int k = 0; k < kPostSides; ++k) {
            const float theta = 2.0f * D3DX_PI * float(k) / kPostSides;
            const float c = std::cos(theta), s = std::sin(theta);
            const D3DXVECTOR3 n(c, s, 0);
            *p++ = {D3DXVECTOR3(0.75f * c, y + 0.75f * s, -3), n, 0.95f, 0.99f};
            *p++ = {D3DXVECTOR3(0.75f * c, y + 0.75f * s, 7), n, 0.95f, 0.5f};
            *p++ = {D3DXVECTOR3(0.4f * c, y + 0.4f * s, 7), n, 0.95f, 0.5f};
            *p++ = {D3DXVECTOR3(0.4f * c, y + 0.4f * s, 25), n, 0.95f, 0.01f};
        }
    }
    // The banner ends at y = 10.1, which is the post centre at 10.5 less the thin part's radius of
    // 0.4, so it meets both posts. Its faces lie in the same plane with opposite normals, and u
    // runs the opposite way along y on the front, so each side reads the same way round to someone
    // facing it.
    const D3DXVECTOR3 back(-1, 0, 0), front(1, 0, 0);
    *p++ = {D3DXVECTOR3(0, -10.1f, 23), back, 0.05f, 0};
    *p++ = {D3DXVECTOR3(0, 10.1f, 23), back, 0.75f, 0};
    *p++ = {D3DXVECTOR3(0, 10.1f, 18), back, 0.75f, 0.5f};
    *p++ = {D3DXVECTOR3(0, -10.1f, 18), back, 0.05f, 0.5f};
    *p++ = {D3DXVECTOR3(0, 10.1f, 23), front, 0.05f, 0.5f};
    *p++ = {D3DXVECTOR3(0, -10.1f, 23), front, 0.75f, 0.5f};
    *p++ = {D3DXVECTOR3(0, -10.1f, 18), front, 0.75f, 1};
    *p++ = {D3DXVECTOR3(0, 10.1f, 18), front, 0.05f, 1};
}

// Writes exactly 3 * kGateTriangles = 504 indices; the lambda holds p by reference, so each call
// moves on by three.
void FillGateIndices(std::uint16_t* p)
{
    auto put = [&p](int a, int b, int c) {
        *p++ = std::uint16_t(a);
        *p++ = std::uint16_t(b);
        *p++ = std::uint16_t(c);
    };
    for (int b : {0, 4 * kPostSides}) {
        for (int k = 0; k < kPostSides; ++k) {
            // The remainder joins the last column to the first: in post 0, k = 11 gives i = 44 and
            // j = 0. The three pairs below are the thick wall, the flat ledge at z 7 and the thin
            // wall.
            const int i = b + 4 * k, j = b + 4 * ((k + 1) % kPostSides);
            put(i, j + 1, i + 1);
            put(i, j, j + 1);
            put(i + 1, j + 2, i + 2);
            put(i + 1, j + 1, j + 2);
            put(i + 2, j + 3, i + 3);
            put(i + 2, j + 2, j + 3);
        }
        // Fans the cap from the top vertex of column 0. In post 0 the first triangle is 3, 7, 11
        // and the last 3, 43, 47, ten for a twelve-sided ring. It reuses the wall's vertices, so
        // the cap is lit with their sideways normals.
        for (int l = 0; l < kPostSides - 2; ++l)
            put(b + 3, b + 4 * l + 7, b + 4 * l + 11);
    }
    for (int b : {96, 100}) {
        put(b, b + 1, b + 2);
        put(b, b + 2, b + 3);
    }
}

const char* GateTechnique(IDirect3DDevice9* pDevice)
{
    // Zeroed first, so a failed query leaves version 0 and selects the 1.1 technique.
    D3DCAPS9 caps{};
    pDevice->GetDeviceCaps(&caps);
    return caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) ? "Default_2_0" : "Default_1_1";
}

D3DMATERIAL9 WhiteMaterial()
{
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    return material;
}

// The band's four runs round the rectangle, as one strip.
std::vector<D3DXVECTOR2> SearchAreaOutline(float x, float y, const D3DXVECTOR2& size)
{
    // A side shorter than one grid unit is one step long.
    const int nx = std::max(1, int(size.x)), ny = std::max(1, int(size.y));
    // The step is stretched so that whole steps end exactly on the far edge: a width of 4.6 gives
    // nx = 4 and dx = 1.15. Steps of about one grid unit let the strip follow the ground between
    // its corners.
    const float x0 = x - size.x / 2, x1 = x0 + size.x, dx = size.x / float(nx);
    const float y0 = y - size.y / 2, y1 = y0 + size.y, dy = size.y / float(ny);
    std::vector<D3DXVECTOR2> points;
    // The runs add 2nx + 2, 2ny - 2, 2nx + 2 and 2ny - 2 points, exactly 4nx + 4ny. A 4 by 2 area
    // gives 10 + 2 + 10 + 2 = 24.
    points.reserve(size_t(4 * nx + 4 * ny));
    // Points come in pairs across the band, the inner one a unit inside the rectangle and the
    // outer one on its edge. Both corners of this side are included.
    for (int i = 0; i <= 2 * nx + 1; ++i)
        points.emplace_back(float(i / 2) * dx + x0, y0 + 1 - float(i % 2));
    // The y runs leave out the corners, which the x runs already cover, so they start one step in
    // and stop one step short. With ny = 1 the limit is -1 and no point is added.
    for (int i = 0; i <= 2 * ny - 3; ++i)
        points.emplace_back(x1 - 1 + float(i % 2), float(i / 2 + 1) * dy + y0);
    for (int i = 0; i <= 2 * nx + 1; ++i)
        points.emplace_back(x1 - float(i / 2) * dx, y1 - 1 + float(i % 2));
    for (int i = 0; i <= 2 * ny - 3; ++i)
        points.emplace_back(x0 + 1 - float(i % 2), y1 - float(i / 2 + 1) * dy);
    return points;
}

bool ViewModeShowsWaypoints()
{
    const CCamera* camera = CCamera::GetCurrentCamera();
    if (!camera)
        return false;
    // Also false without a current camera, so nothing outside the racing game is drawn until one
    // exists.
    const int mode = camera->GetViewMode();
    return mode == 0 || mode == CCamera::kViewModeLowResolution;
}

} // namespace

// Stops at the first failure, before a shadow volume is made, and returns that error. The shadow
// volume comes last because the buffers handed out for it are the shared ones.
HRESULT CWaypoint::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = RebuildSearchAreaVertexBuffer(pDevice);
    if (FAILED(hr))
        return hr;
    hr = CreateSharedDeviceObjects(pDevice);
    if (FAILED(hr))
        return hr;
    CreateShadowVolume();
    return S_OK;
}

// Runs for every waypoint but makes only what is still null, so the first call does the work and
// later ones share the result. An error returns at once, and objects made before it stay for the
// next attempt.
HRESULT CWaypoint::CreateSharedDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = S_OK;
    if (!s_pMarkerVB) {
        hr = MakeVertexBuffer(pDevice, kMarkerVertices * sizeof(MARKERVERTEX), kMarkerFvf, &s_pMarkerVB,
                              kWaypointCaption, "Failed to create vertex buffer for waypoint");
        if (SUCCEEDED(hr))
            hr = FillLockedBuffer(s_pMarkerVB, kWaypointCaption, "Failed to lock vertex buffer for waypoint",
                            [](void* p) { FillMarker(static_cast<MARKERVERTEX*>(p)); });
        if (FAILED(hr))
            return hr;
    }
    if (!s_pMarkerIB) {
        hr = MakeIndexBuffer(pDevice, 3 * kMarkerTriangles, &s_pMarkerIB, "Failed to create index buffer for waypoint");
        if (SUCCEEDED(hr))
            hr = FillLockedBuffer(s_pMarkerIB, kWaypointCaption, "Failed to lock Index buffer for waypoint",
                            [](void* p) { FillMarkerIndices(static_cast<std::uint16_t*>(p)); });
        if (FAILED(hr))
            return hr;
    }
    if (!s_pShadowTexture &&
        FAILED(hr = LoadTexture(pDevice, WaypointShadowResource(), &s_pShadowTexture,
                                "Failed to load texture for waypoint shadow")))
        return hr;
    if (!s_pGateTexture && FAILED(hr = LoadTexture(pDevice, CourseGateResource(), &s_pGateTexture,
                                                   "Failed to load texture for atv course gate")))
        return hr;
    if (!s_pShadowVB) {
        hr = MakeVertexBuffer(pDevice, 4 * sizeof(PNTVERTEX), kPntFvf, &s_pShadowVB, kWaypointCaption,
                              "Failed to create vertex buffer for waypoint shadow");
        if (SUCCEEDED(hr))
            hr = FillLockedBuffer(s_pShadowVB, kWaypointCaption, "Failed to lock vertex buffer for waypoint shadow",
                            [](void* p) { FillShadowQuad(static_cast<PNTVERTEX*>(p)); });
        if (FAILED(hr))
            return hr;
    }
    if (!s_pGateVB) {
        hr = MakeVertexBuffer(pDevice, kGateVertices * sizeof(PNTVERTEX), kPntFvf, &s_pGateVB, kWaypointCaption,
                              "Failed to create vertex buffer for atv course gate");
        if (SUCCEEDED(hr))
            hr = FillLockedBuffer(s_pGateVB, kWaypointCaption, "Failed to lock vertex buffer for atv course gate",
                            [](void* p) { FillGate(static_cast<PNTVERTEX*>(p)); });
        if (FAILED(hr))
            return hr;
    }
    if (!s_pGateIB) {
        hr = MakeIndexBuffer(pDevice, 3 * kGateTriangles, &s_pGateIB,
                             "Failed to create index buffer for atv course gate");
        if (SUCCEEDED(hr))
            hr = FillLockedBuffer(s_pGateIB, kWaypointCaption, "Failed to lock Index buffer for atv course gate",
                            [](void* p) { FillGateIndices(static_cast<std::uint16_t*>(p)); });
    }
    return hr;
}

void CWaypoint::CreateShadowVolume()
{
    // Made once; a hidden waypoint casts nothing. Later changes of the flag
    // or the game mode keep what was made.
    if (m_pShadowVolume || !IsVisible())
        return;
    // Mode 0 is the racing game, where the gate casts the shadow; elsewhere the wedge does.
    if (GetGameMode() != 0) {
        m_pShadowVolume =
            new CShadowVolume(GetWorldMatrix(), kMarkerVertices, kMarkerTriangles, this, kMarkerRadius, kShadowSetting);
        return;
    }
    D3DXMATRIX gate;
    GetGateMatrix(&gate);
    // Distance from the gate's middle to a post's top at its centre line: sqrt(10.5² + 12.5²),
    // about 16.3. DrawGate culls with the same value.
    const float radius = std::sqrt(kGateHalfWidth * kGateHalfWidth + (kGateHeight / 2) * (kGateHeight / 2));
    m_pShadowVolume = new CShadowVolume(&gate, kGateVertices, kGateTriangles, this, radius, kShadowSetting);
}

// Chooses by the vertex count the volume was made with, not by the current game mode, so buffers
// and counts still match after the mode changes. With no volume yet, the answer is the wedge.
IDirect3DVertexBuffer9* CWaypoint::GetShadowVertexBuffer(int)
{
    return m_pShadowVolume && m_pShadowVolume->GetVertexCount() == kGateVertices ? s_pGateVB : s_pMarkerVB;
}

IDirect3DIndexBuffer9* CWaypoint::GetShadowIndexBuffer(int)
{
    return m_pShadowVolume && m_pShadowVolume->GetVertexCount() == kGateVertices ? s_pGateIB : s_pMarkerIB;
}

// Heights and positions are baked in as world coordinates, so a change to the waypoint's place,
// the area's size, the flag or the terrain shows only after another call. With the flag clear or
// no device, it just drops the old band and succeeds.
HRESULT CWaypoint::RebuildSearchAreaVertexBuffer(IDirect3DDevice9* pDevice)
{
    SafeRelease(m_pSearchAreaVB);
    // Cleared along with the buffer and set again only after a successful fill, so the count never
    // describes a buffer that isn't there.
    m_nSearchAreaVertexCount = 0;
    if (!(m_dwFlags & kFlagSearchArea) || !pDevice)
        return S_OK;
    const std::vector<D3DXVECTOR2> outline = SearchAreaOutline(m_fXcoord, m_fYcoord, m_vSearchAreaSize);
    const UINT count = UINT(outline.size());
    HRESULT hr = MakeVertexBuffer(pDevice, count * sizeof(MARKERVERTEX), kMarkerFvf, &m_pSearchAreaVB, kBandCaption,
                                  "Failed to create vertex buffer for search area boundary");
    if (FAILED(hr))
        return hr;
    hr = FillLockedBuffer(m_pSearchAreaVB, kBandCaption, "Failed to lock vertex buffer for search area boundary",
                    [&](void* p) {
                        auto* pVertex = static_cast<MARKERVERTEX*>(p);
                        for (const D3DXVECTOR2& point : outline) {
                            // Each point takes its own ground height, so the band drapes over
                            // slopes instead of cutting through them.
                            const float z = CTerrain::GetElevation(point.x, point.y) + kAboveGround;
                            *pVertex++ = {D3DXVECTOR3(point.x, point.y, z), D3DXVECTOR3(0, 0, 1)};
                        }
                    });
    if (FAILED(hr)) {
        SafeRelease(m_pSearchAreaVB);
        return hr;
    }
    m_nSearchAreaVertexCount = int(count);
    return S_OK;
}

// CreateSharedDeviceObjects decides by null pointers, so these must end up null as well as
// released, or the next restore would keep dead objects.
void CWaypoint::ReleaseSharedDeviceObjects()
{
    SafeRelease(s_pMarkerVB);
    SafeRelease(s_pMarkerIB);
    SafeRelease(s_pShadowTexture);
    SafeRelease(s_pGateTexture);
    SafeRelease(s_pShadowVB);
    SafeRelease(s_pGateVB);
    SafeRelease(s_pGateIB);
}

// The shadow volume is left alone, and CreateShadowVolume then finds it and keeps it on the next
// restore.
void CWaypoint::DeleteDeviceObjects()
{
    SafeRelease(m_pSearchAreaVB);
    m_nSearchAreaVertexCount = 0;
    ReleaseSharedDeviceObjects();
}

void CWaypoint::Render(IDirect3DDevice9* pDevice)
{
    // The gate is drawn whole here and nothing is queued; s_bHideWaypoints and the view mode have
    // no say in the racing game.
    if (GetGameMode() == 0) {
        if (IsVisible())
            DrawGate(pDevice);
        return;
    }
    if (s_bHideWaypoints || !ViewModeShowsWaypoints() || !s_pMarkerVB || !s_pMarkerIB)
        return;
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 position(m._41, m._42, m._43);
    // The point straight below the marker. The height is stored in meters and the matrix is in
    // grid units, hence the conversion.
    const D3DXVECTOR3 ground(m._41, m._42, m._43 - CTerrain::MetersToGrid(m_fMetersAboveTerrain));
    bool bLeftForLater = false;
    if (IsSphereInView(&position, kMarkerRadius)) {
        if (GetAlpha() < 1.0f)
            bLeftForLater = true; // faded markers blend with what lies behind
        else
            DrawMarker(pDevice);
    }
    // The shadow can be on screen while a high marker is not, so it has its own test. A faded
    // marker is queued even when its shadow is out of view. The ground point gives the sorting
    // distance for both.
    if (bLeftForLater || IsSphereInView(&ground, kMarkerRadius))
        QueueTransparent(GetDistanceToCamera(ground));
}

// The order of tests matters: orbit missions use the covered look throughout, and selection hides
// the covered state, which shows again once another waypoint is selected.
const D3DMATERIAL9* CWaypoint::MarkerMaterial()
{
    if (m_pMission->GetMissionType() == CMission::kTypeComOrbit)
        return &m_CoveredMaterial;
    if (GetSelected() == this)
        return &m_SelectedMaterial;
    if (m_dwFlags & kFlagCovered)
        return &m_CoveredMaterial;
    return GetMaterial();
}

void CWaypoint::SetMarkerTransform(IDirect3DDevice9* pDevice)
{
    if (m_pMission->GetMissionType() != CMission::kTypeComOrbit) {
        pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
        return;
    }
    D3DXMATRIX scale, world;
    D3DXMatrixScaling(&scale, kOrbitMarkerScale, kOrbitMarkerScale, kOrbitMarkerScale);
    // Scale comes first because D3DX matrices act on row vectors: the wedge shrinks about its own
    // origin and then moves into place. The other way round, a waypoint at x = 100 would be drawn
    // at 50.
    D3DXMatrixMultiply(&world, &scale, GetWorldMatrix());
    pDevice->SetTransform(D3DTS_WORLD, &world);
}

void CWaypoint::DrawMarkerGeometry(IDirect3DDevice9* pDevice, const D3DMATERIAL9* pMaterial)
{
    SetMarkerTransform(pDevice);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(kMarkerFvf);
    // Without a vertex shader the fixed-function pipeline runs, and it is what reads the world
    // transform and material set here.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetMaterial(pMaterial);
    pDevice->SetStreamSource(0, s_pMarkerVB, 0, sizeof(MARKERVERTEX));
    pDevice->SetIndices(s_pMarkerIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kMarkerVertices, 0, kMarkerTriangles);
}

void CWaypoint::DrawMarker(IDirect3DDevice9* pDevice)
{
    // A selected CAS waypoint is rolled with the mouse: its frame shows
    // instead of the wedge.
    if (GetSelected() == this && m_pMission->GetMissionType() == CMission::kTypeCas) {
        CGizmo::ShowMatrix(this, "Waypoint", GetWorldMatrix(), kGizmoSize);
        return;
    }
    DrawMarkerGeometry(pDevice, MarkerMaterial());
    // The early return above skips this too, so a selected CAS waypoint shows neither wedge nor
    // band.
    DrawSearchArea(pDevice);
}

void CWaypoint::DrawSearchArea(IDirect3DDevice9* pDevice)
{
    // Fewer than three points make no triangle, and the count minus two below would wrap to a huge
    // unsigned number.
    if (!(m_dwFlags & kFlagSearchArea) || !m_pSearchAreaVB || m_nSearchAreaVertexCount < 3)
        return;
    // The band's vertices are already in world coordinates, so the waypoint's own matrix must not
    // move them again.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DMATERIAL9 yellow{};
    // Only the emissive part is set, so the band is plain yellow whatever the lights do.
    yellow.Emissive = {1, 1, 0, 1};
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(kMarkerFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetMaterial(&yellow);
    pDevice->SetStreamSource(0, m_pSearchAreaVB, 0, sizeof(MARKERVERTEX));
    // A strip has two triangles fewer than vertices: the 24 points of a 4 by 2 area give 22.
    pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, UINT(m_nSearchAreaVertexCount - 2));
}

// Draws what Render queued: a faded wedge, then the soft shadow. Blending and alpha test are
// turned on here and off again at the end, so opaque drawing that follows is not affected.
void CWaypoint::RenderTransparent(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    if (GetAlpha() < 1.0f) {
        DrawMarkerGeometry(pDevice, MarkerMaterial());
        // The preview fades it again in its next step.
        SetAlpha(1.0f);
    }
    // The soft quad stands in for the stencil shadows, so it is drawn only while those are
    // switched off, and never in orbit missions.
    if (m_pMission->GetMissionType() != CMission::kTypeComOrbit && !GetShowShadows())
        DrawGroundShadow(pDevice);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

void CWaypoint::DrawGroundShadow(IDirect3DDevice9* pDevice)
{
    // Level, facing the waypoint's heading, one unit above the ground.
    const D3DXMATRIX& m = *GetWorldMatrix();
    // The matrix's first row is where the wedge's tip direction, local +x, points in the world.
    // Taking just its x and y drops pitch and roll: a row starting (0, 1) gives a quarter turn.
    const float heading = std::atan2(m._12, m._11);
    D3DXMATRIX world;
    D3DXMatrixRotationZ(&world, heading);
    world._41 = m._41;
    world._42 = m._42;
    // With the waypoint at z = 60 and 50 grid units above the terrain, the quad lies at 60 - 50 +
    // 1 = 11.
    world._43 = m._43 - CTerrain::MetersToGrid(m_fMetersAboveTerrain) + kAboveGround;
    D3DMATERIAL9 shadow{};
    shadow.Diffuse = {0, 0, 0, 0.4f};
    shadow.Ambient = {0, 0, 0, 0.4f};
    shadow.Emissive = {1, 1, 1, 0.4f};
    // The quad is still tested against depth but leaves none behind, so transparent things drawn
    // after it close to the ground are not cut off. It must be on again before the next solid
    // object.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetTexture(0, s_pShadowTexture);
    pDevice->SetFVF(kPntFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetMaterial(&shadow);
    pDevice->SetStreamSource(0, s_pShadowVB, 0, sizeof(PNTVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void CWaypoint::DrawGate(IDirect3DDevice9* pDevice)
{
    if (!s_pGateVB || !s_pGateIB)
        return;
    D3DXMATRIX gate;
    GetGateMatrix(&gate);
    // Half the gate's height above its origin, the middle from which the radius is measured.
    const D3DXVECTOR3 center(m_fXcoord, m_fYcoord, gate._43 + kGateHeight / 2);
    const float radius = std::sqrt(kGateHalfWidth * kGateHalfWidth + (kGateHeight / 2) * (kGateHeight / 2));
    if (!IsSphereInView(&center, radius))
        return;
    const D3DMATERIAL9 white = WhiteMaterial();
    // Texture, stream and indices serve both branches; only the vertex format, transform and
    // material are set differently.
    pDevice->SetTexture(0, s_pGateTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetStreamSource(0, s_pGateVB, 0, sizeof(PNTVERTEX));
    pDevice->SetIndices(s_pGateIB);
    if (ID3DXEffect* pEffect = GetLightsEffect()) {
        // Vertex declaration and FVF replace each other on the device, so each branch sets its own
        // just before drawing.
        pDevice->SetVertexDeclaration(GetVertexDeclaration());
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // Parameters are set before BeginPass, which sends them to the device; changing them
        // inside the pass would need CommitChanges. Only the technique's first pass is drawn.
        SetShaderParameters(&white, &gate, &identity, nullptr, pEffect, radius, nullptr);
        pEffect->SetTechnique(GateTechnique(pDevice));
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        pEffect->BeginPass(0);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kGateVertices, 0, kGateTriangles);
        pEffect->EndPass();
        pEffect->End();
    } else {
        pDevice->SetVertexShader(nullptr);
        pDevice->SetFVF(kPntFvf);
        pDevice->SetTransform(D3DTS_WORLD, &gate);
        pDevice->SetMaterial(&white);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kGateVertices, 0, kGateTriangles);
    }
    // The ground shadow and others that use stage 0 don't set a mip filter themselves, so the
    // gate's choice would carry over to them.
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetTexture(0, nullptr);
}
