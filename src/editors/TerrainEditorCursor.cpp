// The editor's marks in the 3-D view: the ellipsoid cursor on the ground
// under the mouse, the walls along a dragged line, rectangle or ellipse, and
// the pulsing square over a grabbed rubber stamp.
#include "editors/TerrainEditor.h"

#include "editors/TerrainEditorWindow.h"
#include "editors/TerrainToolPanel.h"
#include "platform/gfx/RefCounted.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <cmath>
#include <cstring>

using platform::gfx::SafeRelease;

namespace {

// Position, normal and one texture pair make 32 bytes, in the same order as EDITORVERTEX's fields.
// The device reads the buffers by this code, so the struct and the code must change together.
constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// Ten rings of 21 vertices and two poles make 212. The nine bands between rings take 9 * 20 * 6 =
// 1080 indices and the two pole fans 2 * 20 * 3 = 120, in all 1200. FillCursor writes without
// bounds checks, so these sums must hold.
constexpr int kRings = 10, kRingVertices = 21, kCursorVertices = 212, kCursorIndices = 1200;
constexpr int kBoxVertices = 16, kBoxIndices = 24, kEllipseVertices = 200, kEllipsePoints = 100;
constexpr int kMarkerVertices = 4, kMarkerIndices = 6;
// The poles follow the rings, whose vertices fill 0 to 209.
constexpr WORD kSouthVertex = 210, kNorthVertex = 211;
// Walls reach this far above and below the ground.
constexpr float kWallHalfHeight = 5;
// Radians added to the pulse at each advancing call, so one full swing takes about 18 of them (2
// pi / 0.35).
constexpr float kPulseStep = 0.35f;
constexpr float kStampMargin = 20;
const char kCursorRestoreCaption[] = "CTerrainEditor::RestoreDeviceObjects()";

// Diffuse and ambient share the colour. The alpha of 0.4 lets the ground show through once
// DrawPart has turned blending on.
constexpr D3DMATERIAL9 Material(float r, float g, float b)
{
    return D3DMATERIAL9{{r, g, b, 0.4f}, {r, g, b, 0.4f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
}
constexpr D3DMATERIAL9 kCursorMaterial = Material(1, 1, 0);
constexpr D3DMATERIAL9 kArmedMaterial = Material(1, 0, 0);
constexpr D3DMATERIAL9 kOutlineMaterial = Material(1, 0.5f, 1);

HRESULT Fail(HRESULT hr, const char* pszText)
{
    MessageBox(nullptr, pszText, kCursorRestoreCaption, MB_OK);
    return hr;
}

// Face corners' texture places, in every face of four.
const float kFaceUV[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Every position is zero, so the faces have no area and draw nothing until a preview fills them
// in. The texture places are set here.
std::vector<EDITORVERTEX> ZeroFaces(int nCount)
{
    std::vector<EDITORVERTEX> vertices{std::size_t(nCount)};
    for (int i = 0; i < nCount; ++i) {
        vertices[std::size_t(i)].u = kFaceUV[i % 4][0];
        vertices[std::size_t(i)].v = kFaceUV[i % 4][1];
    }
    return vertices;
}

// The two overloads differ in the buffer type alone, which lets MakeBuffer serve vertices and
// indices with one body.
HRESULT Create(IDirect3DDevice9* pDevice, UINT nBytes, IDirect3DVertexBuffer9** ppBuffer)
{
    return pDevice->CreateVertexBuffer(nBytes, 0, kFVF, D3DPOOL_DEFAULT, ppBuffer, nullptr);
}

HRESULT Create(IDirect3DDevice9* pDevice, UINT nBytes, IDirect3DIndexBuffer9** ppBuffer)
{
    return pDevice->CreateIndexBuffer(nBytes, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, ppBuffer, nullptr);
}

// A buffer of the given contents, unless it exists already; a failure shows
// its message and leaves the buffer as far as it got.
template <class Buffer, class Item>
HRESULT MakeBuffer(IDirect3DDevice9* pDevice, const std::vector<Item>& contents, Buffer** ppBuffer,
                   const char* pszCreate, const char* pszLock)
{
    // An existing buffer is kept as it is and the new contents are not copied in. To change what
    // it holds, release it first, as OnToolChanged does, or lock it, as Upload does.
    if (*ppBuffer)
        return S_OK;
    HRESULT hr = Create(pDevice, UINT(contents.size() * sizeof(Item)), ppBuffer);
    if (FAILED(hr)) {
        *ppBuffer = nullptr;
        return Fail(hr, pszCreate);
    }
    void* data = nullptr;
    hr = (*ppBuffer)->Lock(0, 0, &data, 0);
    if (FAILED(hr))
        return Fail(hr, pszLock);
    std::memcpy(data, contents.data(), contents.size() * sizeof(Item));
    (*ppBuffer)->Unlock();
    return S_OK;
}

// Each face of four corners becomes the triangles 0, 1, 2 and 0, 2, 3. Face 1, for example, gives
// 4, 5, 6, 4, 6, 7.
std::vector<WORD> FaceIndices(int nFaces)
{
    std::vector<WORD> indices;
    for (int q = 0; q < nFaces; ++q)
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(WORD(4 * q + k));
    return indices;
}

float Ground(float x, float y) { return CTerrain::GetElevation(x, y, nullptr); }

// One wall face from a to b, kWallHalfHeight round the ground at each end.
void WallFace(EDITORVERTEX* pFace, D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 normal)
{
    // The corners go round the face: low and high at a, then high and low at b. FaceIndices and
    // kFaceUV both count on this order, since any other would make the two triangles cross.
    const D3DXVECTOR3 corners[4] = {{a.x, a.y, a.z - kWallHalfHeight},
                                    {a.x, a.y, a.z + kWallHalfHeight},
                                    {b.x, b.y, b.z + kWallHalfHeight},
                                    {b.x, b.y, b.z - kWallHalfHeight}};
    for (int i = 0; i < 4; ++i)
        pFace[i] = EDITORVERTEX(corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y, normal.z, kFaceUV[i][0],
                                kFaceUV[i][1]);
}

} // namespace

// Builds an ellipsoid about the origin with its poles on the y axis. The size is baked into the
// vertices, so a new m_vCursorSize shows only after the buffers are made again.
void CTerrainEditor::FillCursor(EDITORVERTEX* pVertices, WORD* pIndices) const
{
    const D3DXVECTOR3& s = m_vCursorSize;
    for (int k = 0; k < kRings; ++k) {
        // The angle from the +y pole runs from pi / 10 on the first ring to pi on the tenth, which
        // therefore falls on the -y pole.
        const float t = float(k + 1) * kPi / 10;
        for (int j = 0; j < kRingVertices; ++j) {
            const float p = float(j) * kPi / 10;
            // A unit vector from the centre. It serves as the normal, and scaled by the size on
            // each axis it gives the position.
            const D3DXVECTOR3 n(std::sin(p) * std::sin(t), std::cos(t), std::cos(p) * std::sin(t));
            // Vertex 20 of a ring lies where vertex 0 does but has u = 0 instead of 1. That is why
            // a ring has 21 vertices for 20 segments: the texture can wrap without a jump.
            pVertices[k * kRingVertices + j] =
                EDITORVERTEX(n.x * s.x, n.y * s.y, n.z * s.z, n.x, n.y, n.z, 1 - float(j) / 20, (1 - std::cos(t)) / 2);
        }
    }
    pVertices[kSouthVertex] = EDITORVERTEX(0, -s.y, 0, 0, -1, 0, 0.5f, 1);
    pVertices[kNorthVertex] = EDITORVERTEX(0, s.y, 0, 0, 1, 0, 0.5f, 1);
    int i = 0;
    for (int k = 0; k < kRings - 1; ++k)
        for (int j = 0; j < 20; ++j) {
            // Each cell between two rings is two triangles. For k = 0 and j = 0, a is 0 and b is
            // 21, which gives 0, 21, 1 and 1, 21, 22. With j below 20, a + 1 stays in its own
            // ring.
            const int a = k * kRingVertices + j, b = (k + 1) * kRingVertices + j;
            for (int index : {a, b, a + 1, a + 1, b, b + 1})
                pIndices[i++] = WORD(index);
        }
    // 189 is the first vertex of the last ring (9 * 21), and j = 19 reaches its last, 209. A
    // change of the ring counts must change these numbers too.
    for (int j = 0; j < 20; ++j)
        for (int index : {int(kSouthVertex), 189 + j, 190 + j})
            pIndices[i++] = WORD(index);
    for (int j = 0; j < 20; ++j)
        for (int index : {int(kNorthVertex), j, j + 1})
            pIndices[i++] = WORD(index);
}

// Gives the three arrays their fixed sizes. The previews and UpdateStampMarker write into them by
// index and do not resize, so this has to run before any of them.
void CTerrainEditor::ResetWalls()
{
    m_boxVertices = ZeroFaces(kBoxVertices);
    m_ellipseVertices.assign(kEllipseVertices, EDITORVERTEX());
    m_markerVertices = ZeroFaces(kMarkerVertices);
}

HRESULT CTerrainEditor::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // Without a device nothing is made, the wall arrays stay untouched and the call counts as a
    // success.
    if (!pDevice)
        return S_OK;
    ResetWalls();
    if (!m_pCursorVB) {
        std::vector<EDITORVERTEX> vertices(kCursorVertices);
        std::vector<WORD> indices(kCursorIndices);
        FillCursor(vertices.data(), indices.data());
        HRESULT hr = MakeBuffer(pDevice, vertices, &m_pCursorVB, "Failed to create vertex buffer for 3D cursor",
                                "Failed to lock vertex buffer for 3D cursor");
        if (FAILED(hr))
            return hr;
        hr = MakeBuffer(pDevice, indices, &m_pCursorIB, "Failed to create index buffer for 3D cursor",
                             "Failed to lock Index buffer for 3D cursor");
        if (FAILED(hr))
            return hr;
        // The counts are set once both cursor buffers are filled, and Render passes them straight
        // to the draw call.
        m_nCursorVertices = kCursorVertices;
        m_nCursorIndices = kCursorIndices;
    }
    // From here each buffer is tried only if the one before it succeeded, and the first failure is
    // returned. Buffers made up to then stay. The ellipse has no index buffer because it is drawn
    // as a strip.
    HRESULT hr = MakeBuffer(pDevice, m_boxVertices, &m_pBoxVB, "Failed to create vertex buffer for box",
                            "Failed to lock vertex buffer for box");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, FaceIndices(4), &m_pBoxIB, "Failed to create index buffer for the box",
                             "Failed to lock Index buffer for the box");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, m_markerVertices, &m_pPlaneVB, "Failed to create vertex buffer for plane",
                        "Failed to lock vertex buffer for plane");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, FaceIndices(1), &m_pPlaneIB, "Failed to create index buffer for the plane",
                             "Failed to lock Index buffer for the plane");
    if (SUCCEEDED(hr))
        hr = MakeBuffer(pDevice, m_ellipseVertices, &m_pEllipseVB, "Failed to create vertex buffer for ellipse",
                        "Failed to lock vertex buffer for ellipse");
    return hr;
}

// Releases the device's buffers but leaves the vertex arrays alone; RestoreDeviceObjects is what
// clears those.
void CTerrainEditor::DeleteDeviceObjects()
{
    SafeRelease(m_pCursorVB);
    SafeRelease(m_pCursorIB);
    SafeRelease(m_pBoxVB);
    SafeRelease(m_pBoxIB);
    SafeRelease(m_pEllipseVB);
    SafeRelease(m_pPlaneVB);
    SafeRelease(m_pPlaneIB);
    m_nCursorVertices = m_nCursorIndices = 0;
}

// All buffers live in the default pool: they go before a device reset.
void CTerrainEditor::InvalidateDeviceObjects() { DeleteDeviceObjects(); }

// Takes the cursor's size from the panel and rebuilds all the buffers, because the size is part of
// the vertices. The rebuild also empties the walls and the marker until their next update.
void CTerrainEditor::OnToolChanged()
{
    if (!m_pPanel)
        return;
    // The signs are dropped, since a negative radius would mirror the ellipsoid.
    const float range = std::fabs(m_pPanel->GetRange()), depth = std::fabs(m_pPanel->GetDepth());
    // For a rectangle or an ellipse the drag sets the extent, so the cursor shows the depth alone.
    // With a range of 50 and a depth of -20 it is 20 on each axis here, and 50, 50, 20 for the
    // other tools.
    if (m_nTool == kToolRectangle || m_nTool == kToolEllipse)
        m_vCursorSize = D3DXVECTOR3(depth, depth, depth);
    else
        m_vCursorSize = D3DXVECTOR3(range, range, depth);
    DeleteDeviceObjects();
    RestoreDeviceObjects(GetDevice());
}

// A missing buffer or a failed lock is passed over quietly, and the array keeps the new vertices.
// The copy takes the array's full length, so the array must not outgrow the buffer it was created
// with.
void CTerrainEditor::Upload(IDirect3DVertexBuffer9* pBuffer, const std::vector<EDITORVERTEX>& vertices)
{
    void* data = nullptr;
    if (!pBuffer || FAILED(pBuffer->Lock(0, 0, &data, 0)))
        return;
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(EDITORVERTEX));
    pBuffer->Unlock();
}

// A mouse position outside the view is ignored, so the drag's end stays at the last place inside
// it.
void CTerrainEditor::UpdateToolPreview(int x, int y, bool bConstrain)
{
    if (!IsInView(x, y) || !m_bDragging)
        return;
    m_ptDragEnd = {x, y};
    if (bConstrain && (m_nTool == kToolRectangle || m_nTool == kToolEllipse)) {
        // The larger extent is cut to the smaller: a square or a circle.
        const int dx = std::abs(x - m_ptDragStart.x), dy = std::abs(y - m_ptDragStart.y);
        // From a start of (100, 100) with the mouse at (130, 180), dx is 30 and dy is 80, so the
        // end becomes (130, 130). The sign test keeps the shape on the mouse's side of the start.
        if (dx < dy)
            m_ptDragEnd.y = m_ptDragEnd.y < m_ptDragStart.y ? m_ptDragStart.y - dx : m_ptDragStart.y + dx;
        else
            m_ptDragEnd.x = m_ptDragEnd.x < m_ptDragStart.x ? m_ptDragStart.x - dy : m_ptDragStart.x + dy;
    }
    if (m_pWindow)
        m_pWindow->update();
    if (m_nTool == kToolLine || m_nTool == kToolRamp)
        PreviewLine();
    else if (m_nTool == kToolRectangle)
        PreviewRectangle();
    else if (m_nTool == kToolEllipse)
        PreviewEllipse();
}

void CTerrainEditor::PreviewLine()
{
    D3DXVECTOR2 corners[4];
    // When no corners can be formed, all four are put at the origin. The walls then shrink to
    // nothing and the last outline does not linger.
    const bool formed = GetLineCorners(corners, m_pPanel->GetRange(), nullptr);
    D3DXVECTOR3 c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = formed ? D3DXVECTOR3(corners[i].x, corners[i].y, Ground(corners[i].x, corners[i].y))
                      : D3DXVECTOR3(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3& a = c[i];
        const D3DXVECTOR3& b = c[(i + 1) % 4];
        // The normal is the edge's direction turned by a quarter: an edge along +x has angle 0 and
        // gets the normal (0, 1, 0).
        const float angle = std::atan2(b.y - a.y, b.x - a.x) + kPi / 2;
        WallFace(&m_boxVertices[std::size_t(4 * i)], a, b, D3DXVECTOR3(std::cos(angle), std::sin(angle), 0));
    }
    Upload(m_pBoxVB, m_boxVertices);
}

void CTerrainEditor::PreviewRectangle()
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &ax, &ay);
    ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &bx, &by);
    // Sorting the ends makes p00 the lowest corner whichever way the mouse was dragged, so the
    // fixed normals below point outwards. The ground is read at the corners alone, and each wall
    // runs straight between them.
    const float x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
    const D3DXVECTOR3 p00(x0, y0, Ground(x0, y0)), p01(x0, y1, Ground(x0, y1)), p11(x1, y1, Ground(x1, y1)),
        p10(x1, y0, Ground(x1, y0));
    WallFace(&m_boxVertices[0], p00, p01, D3DXVECTOR3(-1, 0, 0));
    WallFace(&m_boxVertices[4], p00, p10, D3DXVECTOR3(0, -1, 0));
    WallFace(&m_boxVertices[8], p11, p10, D3DXVECTOR3(1, 0, 0));
    WallFace(&m_boxVertices[12], p11, p01, D3DXVECTOR3(0, 1, 0));
    Upload(m_pBoxVB, m_boxVertices);
}

void CTerrainEditor::PreviewEllipse()
{
    float ax = 0, ay = 0, bx = 0, by = 0;
    ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &ax, &ay);
    ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &bx, &by);
    // A drag from (10, 20) to (30, 60) gives the centre (20, 40) and the radii 10 and 20.
    const float cx = (ax + bx) / 2, cy = (ay + by) / 2;
    const float rx = std::fabs(bx - ax) / 2, ry = std::fabs(by - ay) / 2;
    for (int i = 0; i < kEllipsePoints; ++i) {
        // The last point meets the first: a closed band.
        const float a = float(i) * 2 * kPi / float(kEllipsePoints - 1);
        const float px = std::cos(a) * rx + cx, py = std::sin(a) * ry + cy, z = Ground(px, py);
        D3DXVECTOR3 n(px - cx, py - cy, 0);
        const float length = std::hypot(n.x, n.y);
        // A drag without extent puts the points on the centre. The normal then stays zero, as
        // dividing by the length would give invalid numbers.
        if (length > 0)
            n /= length;
        // Upper and lower vertices alternate, the order the triangle strip in Render needs.
        m_ellipseVertices[std::size_t(2 * i)] = EDITORVERTEX(px, py, z + kWallHalfHeight, n.x, n.y, 0, 0, 0);
        m_ellipseVertices[std::size_t(2 * i + 1)] = EDITORVERTEX(px, py, z - kWallHalfHeight, n.x, n.y, 0, 0, 0);
    }
    Upload(m_pEllipseVB, m_ellipseVertices);
}

void CTerrainEditor::UpdateStampMarker(D3DXVECTOR2 ptGrab, bool bAdvance)
{
    // The sine moves each half side by at most one grid unit either way.
    const float pulse = std::sin(m_fStampPulse);
    float rangeX = 0, rangeY = 0;
    if (m_nTool == kToolPoint || m_nTool == kToolSpray || m_nTool == kToolBrush) {
        // With a range of 60 the half side is 30 + 20, so it swings between 49 and 51.
        rangeX = rangeY = m_pPanel->GetRange() / 2 + kStampMargin + pulse;
    } else if (m_nTool == kToolRectangle) {
        float ax = 0, ay = 0, bx = 0, by = 0;
        ScreenToGrid(m_ptDragStart.x, m_ptDragStart.y, &ax, &ay);
        ScreenToGrid(m_ptDragEnd.x, m_ptDragEnd.y, &bx, &by);
        rangeX = std::fabs(ax - bx) / 2 + pulse;
        rangeY = std::fabs(ay - by) / 2 + pulse;
    } else {
        return; // no footprint of its own: the marker keeps its last size
    }
    // The phase moves on after its use. Passing false redraws the marker, for instance at a new
    // place, without speeding up the pulse.
    if (bAdvance)
        m_fStampPulse += kPulseStep;
    const D3DXVECTOR2 c = ptGrab - m_ptStampOffset;
    const float xs[4] = {c.x - rangeX, c.x - rangeX, c.x + rangeX, c.x + rangeX};
    const float ys[4] = {c.y - rangeY, c.y + rangeY, c.y + rangeY, c.y - rangeY};
    // All four corners take the one height m_fStampHeight, so the square lies flat and does not
    // follow the ground.
    for (int i = 0; i < 4; ++i)
        m_markerVertices[std::size_t(i)] = EDITORVERTEX(xs[i], ys[i], m_fStampHeight, 0, 0, 1, kFaceUV[i][0], kFaceUV[i][1]);
    Upload(m_pPlaneVB, m_markerVertices);
}

// These three return copies of the arrays kept in memory; nothing is read back from the device.
std::vector<EDITORVERTEX> CTerrainEditor::ReadBoxVertices() const { return m_boxVertices; }
std::vector<EDITORVERTEX> CTerrainEditor::ReadEllipseVertices() const { return m_ellipseVertices; }
std::vector<EDITORVERTEX> CTerrainEditor::ReadMarkerVertices() const { return m_markerVertices; }

// Sets the state shared by all the marks. It changes the device for whatever is drawn next, so
// every call in Render is paired with finish.
void CTerrainEditor::DrawPart(IDirect3DDevice9* pDevice, const D3DMATERIAL9& material, bool bCursor)
{
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetFVF(kFVF);
    pDevice->SetMaterial(&material);
    D3DXMATRIX identity;
    // The cursor is modelled about the origin and needs the object's world matrix. The walls and
    // the marker already hold world positions, and a second transform would shift them.
    pDevice->SetTransform(D3DTS_WORLD, bCursor ? GetWorldMatrix() : D3DXMatrixIdentity(&identity));
    // Walls are seen from both sides, so culling goes off for them.
    if (!bCursor)
        pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void CTerrainEditor::Render(IDirect3DDevice9* pDevice)
{
    // Undoes DrawPart's blending, alpha test and culling. The argument must be the bCursor given
    // to DrawPart, because culling is put back only where it was switched off. Material, vertex
    // format and world matrix stay as the last mark left them.
    auto finish = [pDevice](bool bCulled) {
        if (!bCulled)
            pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    };
    // While a stamp is grabbed the marker below stands in for the cursor. An armed stamp that is
    // not yet grabbed turns the cursor red.
    if (m_bCursorValid && !m_bStampGrabbed && m_pCursorVB && m_pCursorIB) {
        DrawPart(pDevice, m_bStampArmed ? kArmedMaterial : kCursorMaterial, true);
        pDevice->SetStreamSource(0, m_pCursorVB, 0, sizeof(EDITORVERTEX));
        pDevice->SetIndices(m_pCursorIB);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, UINT(m_nCursorVertices), 0, UINT(m_nCursorIndices / 3));
        finish(true);
    }
    const bool walls = m_nTool == kToolRectangle || m_nTool == kToolLine || m_nTool == kToolRamp;
    if (m_bDragging && walls && m_pBoxVB && m_pBoxIB) {
        DrawPart(pDevice, kOutlineMaterial, false);
        pDevice->SetStreamSource(0, m_pBoxVB, 0, sizeof(EDITORVERTEX));
        pDevice->SetIndices(m_pBoxIB);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kBoxVertices, 0, kBoxIndices / 3);
        finish(false);
    }
    if (m_bDragging && m_nTool == kToolEllipse && m_pEllipseVB) {
        DrawPart(pDevice, kOutlineMaterial, false);
        pDevice->SetStreamSource(0, m_pEllipseVB, 0, sizeof(EDITORVERTEX));
        // A strip of n vertices makes n - 2 triangles, here 198.
        pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, kEllipseVertices - 2);
        finish(false);
    }
    // Unlike the outlines, the marker does not depend on a drag and shows for as long as the stamp
    // is grabbed.
    if (m_bStampGrabbed && m_pPlaneVB && m_pPlaneIB) {
        DrawPart(pDevice, kOutlineMaterial, false);
        pDevice->SetStreamSource(0, m_pPlaneVB, 0, sizeof(EDITORVERTEX));
        pDevice->SetIndices(m_pPlaneIB);
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kMarkerVertices, 0, kMarkerIndices / 3);
        finish(false);
    }
}
