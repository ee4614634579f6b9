// The aircraft in the 3-D view and on the scene schema: its mesh tinted by
// violations or selection, at actual size on request, the ghost at its
// ideal point, the line of its local path, and the schema symbol.
#include "aircraft/DroneAircraft.h"

#include "aircraft/Flight.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/gfx/RefCounted.h"
#include "platform/win/MessageBox.h"
#include "resources/AircraftSchemaTexture.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "terrain/Terrain.h"

#include <cmath>

using platform::gfx::SafeRelease;

namespace {

constexpr const char* kDroneRestoreCaption = "CDroneAircraft::RestoreDeviceObjects()";
// XYZRHW marks the vertices as already transformed, so their x and y are screen pixels and neither
// the world nor the view matrix touches them.
constexpr DWORD kSchemaFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Three floats of position, 3 * 4 = 12 bytes. It must match both D3DFVF_XYZ and the D3DXVECTOR3
// that CreateLocalPathBuffer writes.
constexpr UINT kPathStride = 12;
// The ghost at the ideal point is drawn this much smaller than the aircraft.
constexpr float kGhostScale = 0.7f;
// Half the schema symbol's side, in pixels.
constexpr float kSymbolHalfSize = 5.0f;

// The fields must keep the order that Direct3D fixes for kSchemaFvf: position with rhw, then
// diffuse colour, then texture coordinates.
struct SCHEMAVERTEX {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// Four floats, one 4-byte colour and two floats give 16 + 4 + 8 = 28. Padding or a new field would
// shift what the device reads.
static_assert(sizeof(SCHEMAVERTEX) == 28, "the schema buffer's stride is 28 bytes");

D3DMATERIAL9 MakeMaterial(D3DCOLORVALUE diffuse, D3DCOLORVALUE emissive)
{
    D3DMATERIAL9 m{};
    m.Diffuse = diffuse;
    m.Ambient = diffuse;
    m.Emissive = emissive;
    return m;
}

const D3DMATERIAL9 kNormalMaterial = MakeMaterial({1, 1, 1, 1}, {0, 0, 0, 0});
const D3DMATERIAL9 kSelectedMaterial = MakeMaterial({1, 1, 0, 1}, {0, 0, 0, 0});
// Black diffuse with a red emissive part keeps the aircraft evenly red however the scene is lit.
const D3DMATERIAL9 kViolationMaterial = MakeMaterial({0, 0, 0, 0}, {1, 0, 0, 1});
const D3DMATERIAL9 kLocalPathMaterial = MakeMaterial({0, 0, 0, 0}, {0.6f, 0.6f, 1.0f, 1.0f});

void ShowError(const char* pszText, const char* pszCaption)
{
    MessageBox(nullptr, pszText, pszCaption, MB_OK | MB_ICONERROR);
}

} // namespace

IDirect3DTexture9* CDroneAircraft::s_pSchemaTexture = nullptr;
// Counts the aircraft whose m_bHoldsSchemaTexture is set. The texture is released when this
// returns to 0.
int CDroneAircraft::s_nSchemaTextureHolders = 0;

// Draws up to three things, each with its own test: the aircraft, its ghost and its local path.
// The path isn't tested against the view, so it still shows when the aircraft itself is out of
// sight.
void CDroneAircraft::Render(IDirect3DDevice9* pDevice)
{
    CMesh* pMesh = GetMesh();
    if (!pMesh)
        return;
    D3DXVECTOR3 centre;
    const float fRadius = pMesh->GetBoundingSphere(&centre);
    // At actual size the bounding sphere is one metre across the radius.
    const float s = s_bShowActualSize && fRadius > 0 ? CTerrain::MetersToGrid(1.0f) / fRadius : 1.0f;
    const D3DXMATRIX& world = *GetWorldMatrix();
    const D3DXVECTOR3 position(world._41, world._42, world._43);
    if (IsSphereInView(&position, s * fRadius)) {
        // A violation outranks the selection, but it tints the mesh only while ideal points are
        // shown. The selection tint also needs the aircraft page to be open.
        const D3DMATERIAL9& material = m_nViolationFlags && s_bShowIdealPoints ? kViolationMaterial
                                       : s_pSelectedAircraft == this && GetAircraftPage() ? kSelectedMaterial
                                                                                          : kNormalMaterial;
        DrawMeshScaled(pDevice, world, s, material);
    }
    const D3DXVECTOR3 ideal(m_matIdealPoint._41, m_matIdealPoint._42, m_matIdealPoint._43);
    if (m_bIdealPoint && IsSphereInView(&ideal, fRadius * kGhostScale * s))
        DrawMeshScaled(pDevice, m_matIdealPoint, s * kGhostScale, kSelectedMaterial);
    if (m_pLocalPathVB && m_pFlight && m_pFlight->GetIndependent() && s_bShowLocalPath)
        DrawLocalPath(pDevice);
}

// Scales a copy of the matrix, so the aircraft's own world matrix stays as the simulation left it.
// The material is handed over by address; callers pass the constants above, which outlive the
// call.
void CDroneAircraft::DrawMeshScaled(IDirect3DDevice9* pDevice, const D3DXMATRIX& world, float fScale,
                                    const D3DMATERIAL9& material)
{
    D3DXMATRIX scaled;
    MatrixNormalizeAxes(&scaled, &world, fScale);
    // The mesh is shared by every aircraft: each sets its own tint.
    GetMesh()->SetOverrideMaterial(&material);
    GetMesh()->Render(pDevice, &scaled, GetRenderFlags(), 1.0f);
}

void CDroneAircraft::DrawLocalPath(IDirect3DDevice9* pDevice)
{
    // The path's vertices are already world positions, so the world transform must be the
    // identity. Otherwise the line would inherit the matrix of whatever was drawn before.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pDevice->SetTransform(D3DTS_WORLD, &identity);
    pDevice->SetMaterial(&kLocalPathMaterial);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(D3DFVF_XYZ);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pLocalPathVB, 0, kPathStride);
    // A strip of n points has n - 1 segments: 50 vertices make 49 lines.
    pDevice->DrawPrimitive(D3DPT_LINESTRIP, 0, UINT(m_nLocalPathVertices - 1));
}

HRESULT CDroneAircraft::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    const HRESULT hr = CMeshObject::RestoreDeviceObjects(pDevice);
    return FAILED(hr) ? hr : RestoreAircraftDeviceObjects(pDevice);
}

// Creates only what is missing, so it can be called again after a partial failure and goes on from
// there. The aircraft counts as a texture holder only once everything has succeeded.
HRESULT CDroneAircraft::RestoreAircraftDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = S_OK;
    if (!m_pLocalPathVB && m_LocalPath.nSamples > 0 && FAILED(hr = CreateLocalPathBuffer(pDevice)))
        return hr;
    if (!m_pAircraftSchemaVB && FAILED(hr = CreateSchemaBuffer(pDevice)))
        return hr;
    if (!s_pSchemaTexture) {
        // The managed pool lets the texture survive a device reset, unlike the vertex buffers
        // here, which live in the default pool and must be released before one.
        hr = D3DXCreateTextureFromResourceExA(pDevice, nullptr, AircraftSchemaTextureResource(), D3DX_DEFAULT,
                                              D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR,
                                              D3DX_FILTER_TRIANGLE | D3DX_FILTER_MIRROR, 0, nullptr, nullptr,
                                              &s_pSchemaTexture);
        if (FAILED(hr)) {
            s_pSchemaTexture = nullptr;
            ShowError("Failed to create aircraft schema texture", kDroneRestoreCaption);
            return hr;
        }
    }
    // The flag makes each aircraft count once, however often its objects are restored.
    if (!m_bHoldsSchemaTexture) {
        m_bHoldsSchemaTexture = true;
        ++s_nSchemaTextureHolders;
    }
    return S_OK;
}

void CDroneAircraft::SetShowLocalPath(int bOn)
{
    s_bShowLocalPath = bOn;
    IDirect3DDevice9* pDevice = GetDevice();
    if (!bOn || !pDevice)
        return;
    // A replanning while the path was hidden left no line to draw; waiting
    // for the next one would show nothing for seconds, and for ever while
    // the simulation is paused.
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft)
        if (!p->m_pLocalPathVB && p->m_LocalPath.nSamples > 0)
            p->CreateLocalPathBuffer(pDevice);
}

// Expects at least one sample and no buffer held, since the member pointer is overwritten.
// RestoreAircraftDeviceObjects and SetShowLocalPath test both before calling.
HRESULT CDroneAircraft::CreateLocalPathBuffer(IDirect3DDevice9* pDevice)
{
    const int count = m_LocalPath.nSamples;
    HRESULT hr = pDevice->CreateVertexBuffer(UINT(count) * kPathStride, 0, D3DFVF_XYZ, D3DPOOL_DEFAULT,
                                             &m_pLocalPathVB, nullptr);
    if (FAILED(hr)) {
        m_pLocalPathVB = nullptr;
        ShowError("Failed to create vertex buffer for local spline", kDroneRestoreCaption);
        return hr;
    }
    D3DXVECTOR3* pVertices = nullptr;
    if (FAILED(hr = m_pLocalPathVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        // An unfilled buffer must not stay behind: it would be drawn as a path, and callers would
        // take it as already created.
        SafeRelease(m_pLocalPathVB);
        ShowError("Failed to lock vertex buffer for local spline", kDroneRestoreCaption);
        return hr;
    }
    for (int i = 0; i < count; ++i) {
        // Only the translation row of each frame is needed; the line ignores the orientation.
        const D3DXMATRIX& frame = m_LocalPath.pSamples[i].matFrame;
        pVertices[i] = D3DXVECTOR3(frame._41, frame._42, frame._43);
    }
    m_pLocalPathVB->Unlock();
    // Drawing uses this count and not m_LocalPath.nSamples, so it always matches what the buffer
    // holds.
    m_nLocalPathVertices = count;
    return S_OK;
}

// Fills in what never changes: depth, rhw, white colour and texture coordinates. The x and y stay
// 0 until RenderSchema places the corners for each drawing.
HRESULT CDroneAircraft::CreateSchemaBuffer(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCHEMAVERTEX), 0, kSchemaFvf, D3DPOOL_DEFAULT,
                                             &m_pAircraftSchemaVB, nullptr);
    if (FAILED(hr)) {
        m_pAircraftSchemaVB = nullptr;
        ShowError("Failed to create schema vertex buffer", kDroneRestoreCaption);
        return hr;
    }
    SCHEMAVERTEX* pVertices = nullptr;
    if (FAILED(hr = m_pAircraftSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        SafeRelease(m_pAircraftSchemaVB);
        ShowError("Failed to lock schema vertex buffer", kDroneRestoreCaption);
        return hr;
    }
    // Runs around the square in the same order as the corners in RenderSchema. Changing one order
    // alone would twist or mirror the symbol.
    static const float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        pVertices[i] = SCHEMAVERTEX{0, 0, 1.0f, 1.0f, 0xFFFFFFFF, kUV[i][0], kUV[i][1]};
    m_pAircraftSchemaVB->Unlock();
    return S_OK;
}

void CDroneAircraft::ReleaseLocalPathBuffer()
{
    SafeRelease(m_pLocalPathVB);
    m_nLocalPathVertices = 0;
}

void CDroneAircraft::DeleteDeviceObjects()
{
    CMeshObject::DeleteDeviceObjects();
    ReleaseAircraftDeviceObjects();
}

void CDroneAircraft::ReleaseAircraftDeviceObjects()
{
    ReleaseLocalPathBuffer();
    SafeRelease(m_pAircraftSchemaVB);
    // The texture is shared: it goes with the last aircraft holding device
    // objects, so the others keep their symbols.
    if (m_bHoldsSchemaTexture) {
        // Clearing the flag first makes a second release harmless to the count. With three holders
        // it goes 3, 2, 1, 0, and only the last step frees the texture.
        m_bHoldsSchemaTexture = false;
        if (--s_nSchemaTextureHolders == 0 && s_pSchemaTexture) {
            s_pSchemaTexture->Release();
            s_pSchemaTexture = nullptr;
        }
    }
}

// Sets the blending states once for all symbols and switches blending and alpha test off
// afterwards, so later drawing isn't affected. The view holds the world x and y shown at the
// target's left and top, then those at its right and bottom.
void CDroneAircraft::RenderSchemaAll(IDirect3DDevice9* pDevice, const float view[4], const RECT* pTarget)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft)
        p->RenderSchema(pDevice, view, pTarget);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

void CDroneAircraft::RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pTarget)
{
    if (!m_pAircraftSchemaVB)
        return;
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Maps world to pixels linearly, then drops the fraction. With a view from 0 to 200 and a
    // target from 100 to 500, x = 50 gives 50 / 200 * 400 + 100 = 200. The view must have a width
    // and height other than 0.
    const float px = std::trunc((m._41 - view[0]) / (view[2] - view[0]) * float(pTarget->right - pTarget->left) +
                                float(pTarget->left));
    const float py = std::trunc((m._42 - view[1]) / (view[3] - view[1]) * float(pTarget->bottom - pTarget->top) +
                                float(pTarget->top));
    // The horizontal parts of the aircraft's first two axes turn the symbol with its heading.
    // Normalizing them keeps the symbol's size when climb or bank shortens these parts: (0.8, 0)
    // becomes (1, 0), then (5, 0) pixels.
    D3DXVECTOR2 f(m._11, m._12);
    D3DXVECTOR2 q(m._21, m._22);
    D3DXVec2Normalize(&f, &f);
    D3DXVec2Normalize(&q, &q);
    f *= kSymbolHalfSize;
    q *= kSymbolHalfSize;
    SCHEMAVERTEX* pVertices = nullptr;
    if (FAILED(m_pAircraftSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        ShowError("Failed to lock schema vertex buffer", "CDroneAircraft::RenderSchema()");
        return;
    }
    const D3DXVECTOR2 p(px, py);
    // For p = (200, 100), f = (5, 0) and q = (0, 5) the corners are (195, 95), (205, 95), (205,
    // 105) and (195, 105).
    const D3DXVECTOR2 corners[4] = {p - f - q, p + f - q, p + f + q, p - f + q};
    for (int i = 0; i < 4; ++i) {
        // The lock without a discard flag keeps the buffer's contents, so the fields written by
        // CreateSchemaBuffer are still there and only x and y need writing.
        pVertices[i].x = corners[i].x;
        pVertices[i].y = corners[i].y;
    }
    m_pAircraftSchemaVB->Unlock();
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetFVF(kSchemaFvf);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pAircraftSchemaVB, 0, sizeof(SCHEMAVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
