/*
 * Keeps a linked list of arrow objects, looked up by owner and name, and draws them from one
 * shared unit arrow mesh. ShowVector() and ShowMatrix() find or create an entry, stamp it with the
 * current frame and store its pose; FrameMove() deletes entries whose stamp has grown old, and
 * Render() scales the mesh to each pose. The vertex and index buffers are static: the first gizmo
 * to be restored creates them for all, and they go when the last gizmo does or the device objects
 * are released.
 */
#include "scene/markers/Gizmo.h"

#include "app/log/Log.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"

#include <cmath>
#include <cstring>

int CGizmo::s_nCount = 0;
CGizmo* CGizmo::s_pFirst = nullptr;
CGizmo* CGizmo::s_pLast = nullptr;
IDirect3DVertexBuffer9* CGizmo::m_pVB = nullptr;
IDirect3DIndexBuffer9* CGizmo::m_pIB = nullptr;
int CGizmo::s_nVertices = 0;
int CGizmo::s_nIndices = 0;

namespace {

// Changing this means changing kVertexCount and kIndexCount too: 11 columns of 6 vertices plus 10
// for the end cap make 76, and 60 side triangles plus 8 for the cap make 204 indices.
constexpr int kSteps = 10;
// These are fractions of the arrow's length, since DrawArrow() scales evenly: an arrow 4 long has
// a shaft radius of 0.2.
constexpr float kShaftRadius = 0.05f;
constexpr float kHeadRadius = 0.1f;
constexpr float kHeadStart = 0.85f;

// The table follows the order of kRed to kBlue. A number outside 0 to 3 falls back to red.
D3DMATERIAL9 ColourMaterial(int nColour)
{
    static const D3DCOLORVALUE colours[] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    D3DMATERIAL9 m{};
    m.Diffuse = m.Ambient = colours[nColour >= 0 && nColour < 4 ? nColour : 0];
    m.Emissive = {0, 0, 0, 1};
    return m;
}

} // namespace

// Adds itself to the end of the list. A null name is stored as an empty one, which matches how
// Find() compares.
CGizmo::CGizmo(CGameObject* pOwner, const char* pszName)
    : CGameObject(0xFFFFFFFF), m_pOwner(pOwner), m_name(pszName ? pszName : "")
{
    ++s_nCount;
    m_pPrevGizmo = s_pLast;
    (s_pLast ? s_pLast->m_pNextGizmo : s_pFirst) = this;
    s_pLast = this;
    // A gizmo may be created while the device is already running, so it makes sure of the buffers
    // now. If another gizmo has made them, the call returns early.
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

// Unlinks itself by patching either its neighbours or the list's ends, so the first, last and sole
// entries need no separate handling.
CGizmo::~CGizmo()
{
    if (--s_nCount == 0)
        ReleaseBuffers();
    (m_pPrevGizmo ? m_pPrevGizmo->m_pNextGizmo : s_pFirst) = m_pNextGizmo;
    (m_pNextGizmo ? m_pNextGizmo->m_pPrevGizmo : s_pLast) = m_pPrevGizmo;
}

// Searches the list from the front and creates the gizmo on a miss, so callers get a valid entry
// either way. The owner is compared as a pointer and is not followed.
CGizmo* CGizmo::Find(CGameObject* pOwner, const char* pszName)
{
    const char* name = pszName ? pszName : "";
    CGizmo* gizmo = s_pFirst;
    while (gizmo && !(gizmo->m_pOwner == pOwner && gizmo->m_name == name))
        gizmo = gizmo->m_pNextGizmo;
    if (!gizmo)
        gizmo = new CGizmo(pOwner, name);
    // Renews the entry's life: without a fresh stamp, FrameMove() removes it.
    gizmo->m_nStamp = GetFrameCount();
    return gizmo;
}

CGizmo* CGizmo::ShowVector(CGameObject* pOwner, const char* pszName, const D3DXVECTOR3* pFrom,
    const D3DXVECTOR3* pTo, int nColour)
{
    CGizmo* gizmo = Find(pOwner, pszName);
    gizmo->m_nKind = kKindVector;
    gizmo->m_nColour = nColour;
    D3DXMATRIX* world = gizmo->GetWorldMatrix();
    D3DXMatrixTranslation(world, pFrom->x, pFrom->y, pFrom->z);
    const D3DXVECTOR3 along = *pTo - *pFrom;
    gizmo->m_fLength = D3DXVec3Length(&along);
    // With equal end points there is no direction to divide out. The matrix stays a plain
    // translation, and Render() skips the zero length.
    if (gizmo->m_fLength != 0) {
        // Rounding can push d.z slightly past 1, where asin gives no number, hence the clamp. For
        // a vector (3, 0, 4) the length is 5 and d.z is 0.8, a climb of about 53 degrees with
        // heading 0.
        const D3DXVECTOR3 d = along / gizmo->m_fLength;
        // Pitched up to the direction's climb, then turned to its heading.
        MatrixRotateLocalAxes(world, 0, 0, std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.z))));
        MatrixRotateWorldAxes(world, 0, 0, std::atan2(d.y, d.x));
    }
    return gizmo;
}

// The matrix is copied, so the caller's may change or vanish afterwards. m_nColour is left alone
// because Render() gives the three axes fixed colours.
CGizmo* CGizmo::ShowMatrix(CGameObject* pOwner, const char* pszName, const D3DXMATRIX* m, float fLength)
{
    CGizmo* gizmo = Find(pOwner, pszName);
    gizmo->m_nKind = kKindMatrix;
    *gizmo->GetWorldMatrix() = *m;
    gizmo->m_fLength = fLength;
    return gizmo;
}

// Stamped in frame 100, a gizmo survives frame 101 (101 < 101 is false) and goes in frame 102. It
// deletes itself, so gizmos must come from new, and a caller walking the list has to fetch the
// next pointer before this call.
void CGizmo::FrameMove()
{
    if (m_nStamp + 1 < GetFrameCount())
        delete this;
}

// Each step round the axis writes three pairs of vertices: the shaft's side, the flat back of the
// head, and the cone. Positions repeat because each surface needs its own normal for a sharp edge.
void CGizmo::BuildArrow(VERTEX* pVertices, WORD* pIndices)
{
    // The cone's half angle, about 33.7 degrees from a radius of 0.1 over a length of 0.15. Its
    // sine and cosine tilt the normals forward, at right angles to the slope.
    const float alpha = std::atan2(kHeadRadius, 1 - kHeadStart);
    VERTEX* v = pVertices;
    // The closing column repeats the first, so the index loop can reach the next column without
    // wrapping round.
    for (int k = 0; k <= kSteps; ++k) {
        const float theta = k * 2 * kPi / kSteps;
        const float c = std::cos(theta), s = std::sin(theta);
        const D3DXVECTOR3 shaftNormal(0, c, s), back(-1, 0, 0);
        const D3DXVECTOR3 coneNormal(std::sin(alpha), std::cos(alpha) * c, std::cos(alpha) * s);
        *v++ = {D3DXVECTOR3(0, kShaftRadius * c, kShaftRadius * s), shaftNormal};
        *v++ = {D3DXVECTOR3(kHeadStart, kShaftRadius * c, kShaftRadius * s), shaftNormal};
        *v++ = {D3DXVECTOR3(kHeadStart, kShaftRadius * c, kShaftRadius * s), back};
        *v++ = {D3DXVECTOR3(kHeadStart, kHeadRadius * c, kHeadRadius * s), back};
        *v++ = {D3DXVECTOR3(kHeadStart, kHeadRadius * c, kHeadRadius * s), coneNormal};
        *v++ = {D3DXVECTOR3(1, 0, 0), coneNormal};
    }
    // The cap's vertices start at 66. They need normals facing backwards, so the shaft's own ring
    // cannot serve.
    const int cap = int(v - pVertices);
    for (int j = 0; j < kSteps; ++j) {
        const float theta = j * 2 * kPi / kSteps;
        *v++ = {D3DXVECTOR3(0, kShaftRadius * std::cos(theta), kShaftRadius * std::sin(theta)),
            D3DXVECTOR3(-1, 0, 0)};
    }
    WORD* out = pIndices;
    auto triangle = [&out](int a, int b, int c) {
        *out++ = WORD(a);
        *out++ = WORD(b);
        *out++ = WORD(c);
    };
    // Joins each column to the next, pair by pair. For k = 1 and part = 2 the triangles are (8,
    // 15, 9) and (8, 14, 15). On the cone the first of the two has no area, as both its far
    // corners are the tip, but it keeps the count uniform.
    for (int k = 0; k < kSteps; ++k) {
        const int b = 6 * k;
        for (int part = 0; part < 6; part += 2) {
            triangle(b + part, b + part + 7, b + part + 1);
            triangle(b + part, b + part + 6, b + part + 7);
        }
    }
    // A fan from vertex 66, running from (66, 68, 67) to (66, 75, 74): ten points need eight
    // triangles.
    for (int j = 0; j < kSteps - 2; ++j)
        triangle(cap, cap + j + 2, cap + j + 1);
}

// An existing vertex buffer counts as complete, which is why a later failure releases both
// buffers: the next call then starts over instead of returning early with half a mesh.
HRESULT CGizmo::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (m_pVB || !pDevice)
        return S_OK;
    VERTEX vertices[kVertexCount];
    WORD indices[kIndexCount];
    BuildArrow(vertices, indices);
    void* data = nullptr;
    HRESULT hr = pDevice->CreateVertexBuffer(sizeof vertices, 0, kFVF, D3DPOOL_DEFAULT, &m_pVB, nullptr);
    if (FAILED(hr)) {
        m_pVB = nullptr;
        LogD3DError(hr, "CreateVertexBuffer() in CGizmo::RestoreDeviceObjects()", true);
        return hr;
    }
    // Offset and size of 0 lock the whole buffer.
    if (FAILED(hr = m_pVB->Lock(0, 0, &data, 0))) {
        ReleaseBuffers();
        LogD3DError(hr, "m_pVB->Lock() in CGizmo::RestoreDeviceObjects()", true);
        return hr;
    }
    std::memcpy(data, vertices, sizeof vertices);
    m_pVB->Unlock();
    hr = pDevice->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_pIB, nullptr);
    if (FAILED(hr)) {
        m_pIB = nullptr;
        ReleaseBuffers();
        LogD3DError(hr, "CreateIndexBuffer() in CGizmo::RestoreDeviceObjects()", true);
        return hr;
    }
    if (FAILED(hr = m_pIB->Lock(0, 0, &data, 0))) {
        ReleaseBuffers();
        LogD3DError(hr, "m_pIB->Lock() in CGizmo::RestoreDeviceObjects()", true);
        return hr;
    }
    std::memcpy(data, indices, sizeof indices);
    hr = m_pIB->Unlock();
    s_nVertices = kVertexCount;
    s_nIndices = kIndexCount;
    return hr;
}

// Buffers in the default pool must be released before a device reset. One gizmo's call does this
// for all, and further calls find null pointers.
void CGizmo::InvalidateDeviceObjects()
{
    DeleteDeviceObjects();
}

void CGizmo::DeleteDeviceObjects()
{
    ReleaseBuffers();
}

void CGizmo::ReleaseBuffers()
{
    if (m_pVB)
        m_pVB->Release();
    if (m_pIB)
        m_pIB->Release();
    m_pVB = nullptr;
    m_pIB = nullptr;
    s_nVertices = 0;
    s_nIndices = 0;
}

// The first test uses a sphere of the full length around the origin, enough for arrows in any
// direction; DrawArrow() then tests each arrow more tightly.
void CGizmo::Render(IDirect3DDevice9* pDevice)
{
    const D3DXMATRIX& world = *GetWorldMatrix();
    D3DXVECTOR3 position(world._41, world._42, world._43);
    if (m_fLength <= 0 || !IsSphereInView(&position, m_fLength))
        return;
    if (m_nKind == kKindVector) {
        DrawArrow(pDevice, world, m_nColour);
        return;
    }
    // The y and z arrows are the x arrow of the frame with its axis rows
    // taken in turn: (y, z, x) and (z, x, y).
    D3DXMATRIX yFrame = world, zFrame = world;
    // Only the three axis rows are rotated, so all arrows share the origin in the fourth row.
    // Taking the rows in cyclic order keeps the frame's handedness, and with it the winding of the
    // triangles.
    for (int c = 0; c < 3; ++c) {
        yFrame.m[0][c] = world.m[1][c]; yFrame.m[1][c] = world.m[2][c]; yFrame.m[2][c] = world.m[0][c];
        zFrame.m[0][c] = world.m[2][c]; zFrame.m[1][c] = world.m[0][c]; zFrame.m[2][c] = world.m[1][c];
    }
    DrawArrow(pDevice, world, kRed);
    DrawArrow(pDevice, yFrame, kGreen);
    DrawArrow(pDevice, zFrame, kBlue);
}

void CGizmo::DrawArrow(IDirect3DDevice9* pDevice, const D3DXMATRIX& frame, int nColour)
{
    if (!m_pVB || !m_pIB)
        return;
    const float half = m_fLength / 2;
    // The arrow runs along the frame's first row, so an arrow 4 long from the origin along x is
    // tested as a sphere of radius 2 at (2, 0, 0).
    D3DXVECTOR3 middle(frame._41 + frame._11 * half, frame._42 + frame._12 * half, frame._43 + frame._13 * half);
    if (!IsSphereInView(&middle, half))
        return;
    D3DXMATRIX world;
    D3DXMatrixScaling(&world, m_fLength, m_fLength, m_fLength);
    D3DXMatrixMultiply(&world, &world, &frame);
    const D3DMATERIAL9 material = ColourMaterial(nColour);
    pDevice->SetFVF(kFVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetTransform(D3DTS_WORLD, &world);
    pDevice->SetMaterial(&material);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(VERTEX));
    pDevice->SetIndices(m_pIB);
    // The scale stretches the normals by m_fLength as well, so they are brought back to unit
    // length for the lighting, and the state is switched off again after the draw.
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(s_nVertices), 0, UINT(s_nIndices / 3));
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
}
