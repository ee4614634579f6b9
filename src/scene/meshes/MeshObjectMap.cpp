// A mesh object on the maps: its footprint on the scene schema and its icon
// on the mission planner's map, where a click near the icon picks it.
#include "scene/meshes/MeshObject.h"

#include "platform/win/MessageBox.h"
#include "scene/meshes/Mesh.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/SchemaVertex.h"

#include <cmath>

namespace {

// Only the row's direction in the map plane survives: (3, 4) becomes (0.6, 0.8).
D3DXVECTOR2 NormalizedRow(float x, float y)
{
    D3DXVECTOR2 v(x, y);
    D3DXVec2Normalize(&v, &v);
    return v;
}

} // namespace

void CMeshObject::RenderAllSchema(IDirect3DDevice9* pDevice, const float worldRect[4], const RECT* pScreenRect)
{
    for (CMeshObject* p = s_pHead; p; p = p->m_pNextMeshObject) {
        if (p->GetRecordFlags() & CMeshProperties::kSceneSchema)
            p->RenderSchema(pDevice, worldRect, pScreenRect);
    }
}

void CMeshObject::RenderSchema(IDirect3DDevice9* pDevice, const float worldRect[4], const RECT* pScreenRect)
{
    // The buffer exists only between a restore and the next delete of the device objects, and the
    // mesh supplies the footprint's size.
    if (!m_pSchemaVB || !m_pMesh)
        return;
    // worldRect: min x, min y, max x, max y.
    const float fScreenWidth = float(pScreenRect->right - pScreenRect->left);
    const float fScreenHeight = float(pScreenRect->bottom - pScreenRect->top);
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Each axis has its own scale here, and the cast to int snaps the centre to a whole pixel.
    // With left 100, width 200 and a world span of 0 to 50, x = 10 lands on 100 + 10 / 50 * 200 =
    // 140.
    const D3DXVECTOR2 p(
        float(int(float(pScreenRect->left) + (m._41 - worldRect[0]) / (worldRect[2] - worldRect[0]) * fScreenWidth)),
        float(int(float(pScreenRect->top) + (m._42 - worldRect[1]) / (worldRect[3] - worldRect[1]) * fScreenHeight)));
    // Pixels per grid unit, taken from the x axis alone and used for both sides of the footprint.
    const float fScale = fScreenWidth / (worldRect[2] - worldRect[0]);
    const D3DXVECTOR3 size = m_pMesh->GetBoundingBoxSize();
    // Normalizing first keeps a tilted object's sides at full length. A size of 4 at 4 pixels per
    // unit gives a half side of 8 pixels.
    const D3DXVECTOR2 X = NormalizedRow(m._11, m._12) * (size.x * fScale / 2);
    const D3DXVECTOR2 Y = NormalizedRow(m._21, m._22) * (size.y * fScale / 2);
    // The corners run round the rectangle, as the triangle fan needs, and in the order of the
    // texture coordinates CreateSchemaBuffer wrote.
    const D3DXVECTOR2 corners[4] = {p - X - Y, p + X - Y, p + X + Y, p - X + Y};
    SCHEMAVERTEX* pVertices = nullptr;
    if (FAILED(m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", "CMeshObject::RenderSchema()", MB_OK);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Depth, colour and texture coordinates stay as CreateSchemaBuffer filled them.
        pVertices[i].x = corners[i].x;
        pVertices[i].y = corners[i].y;
    }
    m_pSchemaVB->Unlock();
    pDevice->SetTexture(0, nullptr);
    // The positions are already in screen pixels, so no transform applies to them.
    pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSchemaVB, 0, sizeof(SCHEMAVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

void CMeshObject::DrawAllMapIcons(QPainter* pPainter, const int mapSize[2], const float worldRect[4])
{
    for (CMeshObject* p = s_pHead; p; p = p->m_pNextMeshObject)
        p->DrawMapIcon(pPainter, mapSize, worldRect);
}

void CMeshObject::DrawMapIcon(QPainter* pPainter, const int mapSize[2], const float worldRect[4])
{
    // worldRect: min x, min y, max x, max y; one scale for both axes.
    const float s = float(mapSize[0]) / (worldRect[2] - worldRect[0]);
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Kept for HitTest, which therefore tests against the place of the last drawing. At 4 pixels
    // per unit, 10.3 units from the left edge gives 41.
    m_ptMapIcon.x = LONG((m._41 - worldRect[0]) * s);
    m_ptMapIcon.y = LONG((m._42 - worldRect[1]) * s);
    DrawIcon(pPainter, int(m_ptMapIcon.x) - kIconHalfSize, int(m_ptMapIcon.y) - kIconHalfSize,
             GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}

bool CMeshObject::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    // The hit area is a circle inside the icon's square, so clicks in the square's corners miss,
    // as does a click exactly kIconHalfSize away.
    const float dx = float(pPixel->x - m_ptMapIcon.x), dy = float(pPixel->y - m_ptMapIcon.y);
    return std::sqrt(dx * dx + dy * dy) < float(kIconHalfSize);
}
