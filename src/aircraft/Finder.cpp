/*
 * Draws a solid arrow that points at the player's next gate. BuildMesh turns a flat seven-point
 * outline into a closed slab, which RestoreDeviceObjects writes into a vertex and an index buffer.
 * Each Render takes the gate and the current camera, has PlaceArrow work out a world matrix from
 * them, and draws the buffers with it. Both buffer pointers are null whenever the mesh is not
 * built, and Render then draws nothing.
 */
#include "aircraft/Finder.h"

#include "mission/Waypoint.h"
#include "platform/win/MessageBox.h"
#include "scene/math/MathUtil.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <cmath>

namespace {

constexpr D3DCOLOR kGreen = 0xFF00FF00;
// Must match FINDERVERTEX member for member: position, then normal.
constexpr DWORD kFinderFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
constexpr const char* kFinderRestoreCaption = "CFinder::RestoreDeviceObjects()";
constexpr int kIndexCount = CFinder::kTriangleCount * 3;
// The arrow's tilt about its own y axis, radians.
constexpr float kTilt = -0.3f;

// The outline, nose toward +x, in game-mode-0 units.
constexpr float kOutline[7][2] = {{-0.06f, -0.0075f}, {0, -0.005f}, {0, -0.015f}, {0.03f, 0},
                                  {0, 0.015f},        {0, 0.005f},  {-0.06f, 0.0075f}};
constexpr float kHalfThickness = 0.005f;

void ShowError(const char* pszText) { MessageBox(nullptr, pszText, kFinderRestoreCaption, MB_OK | MB_ICONERROR); }

// The outward normal of the outline edge from a to b, in the xy plane.
D3DXVECTOR3 EdgeNormal(const float a[2], const float b[2])
{
    // The edge turned a quarter to its right, which is outward because the outline runs
    // anticlockwise seen from +z. From P1 (0, -0.005) to P2 (0, -0.015) this gives (-0.01, 0),
    // normalized to (-1, 0): the back of the arrowhead faces the tail.
    D3DXVECTOR3 n(b[1] - a[1], a[0] - b[0], 0);
    D3DXVec3Normalize(&n, &n);
    return n;
}

} // namespace

CFinder* CFinder::s_pFinder = nullptr;

CFinder::CFinder(float fFieldOfView) : CGameObject(kGreen), m_fFieldOfView(fFieldOfView)
{
    if (s_pFinder)
        MessageBox(nullptr, "Attempt to create multiple CFinder objects", "CFinder::CFinder()", MB_OK);
    s_pFinder = this;
    // Without a device the buffers stay null until RestoreDeviceObjects is called with one.
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CFinder::~CFinder()
{
    // A finder that a later one has replaced must not clear the newer one's registration.
    if (s_pFinder == this)
        s_pFinder = nullptr;
    DeleteDeviceObjects();
}

void CFinder::SetFieldOfView(float fRadians)
{
    if (s_pFinder)
        s_pFinder->m_fFieldOfView = fRadians;
}

// Vertices 0 to 6 are the top face, 7 to 13 the bottom and 14 to 41 the sides, four to an edge.
// Outline points are repeated because each face needs its own normal. The two faces give 10
// triangles and the seven sides 14, so 72 indices are written; the caller's arrays must hold that
// many.
void CFinder::BuildMesh(float s, FINDERVERTEX* pVertices, WORD* pIndices)
{
    const float z = kHalfThickness * s;
    for (int i = 0; i < 7; ++i) {
        pVertices[i] = {D3DXVECTOR3(kOutline[i][0] * s, kOutline[i][1] * s, z), D3DXVECTOR3(0, 0, 1)};
        // The bottom face runs the outline backwards, so it faces down.
        pVertices[7 + i] = {D3DXVECTOR3(kOutline[6 - i][0] * s, kOutline[6 - i][1] * s, -z), D3DXVECTOR3(0, 0, -1)};
    }
    // Two triangles for the shaft and three for the head. The second row is the first plus 7; the
    // reversed outline turns its winding round.
    static const WORD kFaces[] = {0, 1, 5, 0, 5, 6, 1, 2, 3, 1, 3, 5, 5, 3, 4,
                                  7, 8, 12, 7, 12, 13, 8, 9, 10, 8, 10, 12, 12, 10, 11};
    int n = 0;
    for (WORD index : kFaces)
        pIndices[n++] = index;
    // One quad per outline edge, P6 to P0 first, each with its own normal.
    for (int e = 0; e < 7; ++e) {
        // Adding 6 modulo 7 steps back one point, so edge 0 runs from P6 to P0 and closes the
        // outline.
        const float* a = kOutline[(e + 6) % 7];
        const float* b = kOutline[e];
        const D3DXVECTOR3 normal = EdgeNormal(a, b);
        const WORD base = WORD(14 + 4 * e);
        // Wound against the faces' run along the edge, so the arrow is one
        // closed, consistently facing solid.
        pVertices[base + 0] = {D3DXVECTOR3(b[0] * s, b[1] * s, z), normal};
        pVertices[base + 1] = {D3DXVECTOR3(a[0] * s, a[1] * s, z), normal};
        pVertices[base + 2] = {D3DXVECTOR3(a[0] * s, a[1] * s, -z), normal};
        pVertices[base + 3] = {D3DXVECTOR3(b[0] * s, b[1] * s, -z), normal};
        for (WORD k : {0, 1, 2, 0, 2, 3})
            pIndices[n++] = WORD(base + k);
    }
}

HRESULT CFinder::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // An existing vertex buffer means the mesh is complete, since the failure paths below null
    // both pointers; building again would leak the buffers.
    if (m_pVB)
        return S_OK;
    // Default-pool buffers must be released before a device reset, which is why
    // InvalidateDeviceObjects deletes them.
    HRESULT hr = pDevice->CreateVertexBuffer(kVertexCount * sizeof(FINDERVERTEX), 0, kFinderFvf, D3DPOOL_DEFAULT,
                                             &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        ShowError("Failed to create vertex buffer");
        return hr;
    }
    FINDERVERTEX* pVertices = nullptr;
    if (FAILED(hr = m_pVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        DeleteDeviceObjects();
        ShowError("Failed to lock vertex buffer");
        return hr;
    }
    hr = pDevice->CreateIndexBuffer(kIndexCount * sizeof(WORD), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_pIB, nullptr);
    if (FAILED(hr)) {
        // The vertex buffer is still locked from above, so it is unlocked before its release.
        m_pVB->Unlock();
        m_pIB = nullptr;
        DeleteDeviceObjects();
        ShowError("Failed to create index buffer");
        return hr;
    }
    WORD* pIndices = nullptr;
    if (FAILED(hr = m_pIB->Lock(0, 0, reinterpret_cast<void**>(&pIndices), 0))) {
        m_pVB->Unlock();
        DeleteDeviceObjects();
        ShowError("Failed to lock index buffer");
        return hr;
    }
    // Outside the racing game the arrow is seen from much farther away.
    BuildMesh(GetGameMode() == 0 ? 1.0f : 30.0f, pVertices, pIndices);
    m_pIB->Unlock();
    m_pVB->Unlock();
    return S_OK;
}

void CFinder::DeleteDeviceObjects()
{
    if (m_pVB)
        m_pVB->Release();
    if (m_pIB)
        m_pIB->Release();
    // Nulled so that a second call releases nothing twice and RestoreDeviceObjects builds afresh.
    m_pVB = nullptr;
    m_pIB = nullptr;
}

D3DXMATRIX CFinder::PlaceArrow(const D3DXMATRIX& camera, float fFieldOfView, float x, float y)
{
    // In front of the camera, a little above the view axis.
    const D3DXVECTOR3 local(0, 0.35f * std::sin(fFieldOfView), std::cos(fFieldOfView));
    D3DXVECTOR3 at;
    // Carries the camera-space point into the world. A field of view of 0.785 puts it about 0.247
    // up and 0.707 ahead; a wider one brings it nearer.
    D3DXVec3TransformCoord(&at, &local, &camera);
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, at.x, at.y, at.z);
    // The mesh's nose lies along +x, so the angle from +x is the heading: a gate 10 further along
    // both x and y gives about 0.785.
    MatrixRotateWorldAxes(&m, 0, 0, std::atan2(y - at.y, x - at.x));
    MatrixRotateLocalAxes(&m, 0, 0, kTilt);
    return m;
}

void CFinder::Render(IDirect3DDevice9* pDevice)
{
    const CVehicle* vehicle = CVehicle::GetPlayerVehicle(true);
    CWaypoint* gate = vehicle ? vehicle->GetNextGate() : nullptr;
    CCamera* camera = CCamera::GetCurrentCamera();
    if (!gate || !camera || !m_pVB || !m_pIB)
        return;
    m_fFieldOfView = camera->GetFieldOfView();
    // Only the gate's x and y go on to PlaceArrow, so its height does not affect the arrow.
    const D3DXMATRIX& g = *gate->GetWorldMatrix();
    const D3DXMATRIX world = PlaceArrow(*camera->GetWorldMatrix(), m_fFieldOfView, g._41, g._42);
    *GetWorldMatrix() = world;
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetMaterial(GetMaterial());
    pDevice->SetTexture(0, nullptr);
    // With no shader and no texture, the fixed-function pipeline draws the arrow from its material
    // and normals.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFinderFvf);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(FINDERVERTEX));
    pDevice->SetIndices(m_pIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kTriangleCount);
}
