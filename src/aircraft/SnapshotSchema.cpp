// Photo footprints on the scene schema: the quadrilateral of ground each
// photo's camera saw, tinted by its judgement, and the footprint nearest
// the schema's pointer.
#include "aircraft/Snapshot.h"

#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"
#include "view/ScreenRecords.h"

#include <cfloat>

namespace {

// A footprint corner this close to the pointer, in schema pixels, picks it.
constexpr float kSchemaPickRadius = 10.0f;
// The top byte is alpha: 0x60 is about 38 % and 0xA0 about 63 %, so red-flagged footprints stand
// out more strongly.
constexpr D3DCOLOR kNotJudgedColor = 0x60FFFF00;
constexpr D3DCOLOR kRedFlagColor = 0xA0FF0000;

} // namespace

// Sets the shared states and texture once, then lets each photo draw its own footprint. pView is
// the ground area shown and pPixels the screen rectangle it maps to.
void CSnapshot::RenderSchemaAll(IDirect3DDevice9* pDevice, const FRECT* pView, const RECT* pPixels)
{
    if (!s_pFirst || !pDevice)
        return;
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot)
        p->RenderSchema(pDevice, pView, pPixels);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

// Casts a ray through each corner of the photo onto flat ground, maps the hits to schema pixels
// and draws the quad. The pixel corners stay in m_vFootprint, where FindNearestFootprint looks
// them up.
void CSnapshot::RenderSchema(IDirect3DDevice9* pDevice, const FRECT* pView, const RECT* pPixels)
{
    if (m_nJudgement == kCleared || !m_pSchemaVB)
        return;
    const D3DXVECTOR3 eye(m_matCapture._41, m_matCapture._42, m_matCapture._43);
    const float w = m_fWidth / 2, h = m_fHeight / 2;
    // The corners sit 5 units along the capture frame's z axis, so the photo's size at that
    // distance sets the angle of view.
    const D3DXVECTOR3 corners[4] = {{-w, -h, 5}, {w, -h, 5}, {w, h, 5}, {-w, h, 5}};
    // The ground is taken as flat at the height below the camera.
    const float g = eye.z - CTerrain::GetElevation(eye.x, eye.y);
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 p, dir;
        D3DXVec3TransformCoord(&p, &corners[i], &m_matCapture);
        const D3DXVECTOR3 toCorner = p - eye;
        D3DXVec3Normalize(&dir, &toCorner);
        // A corner ray at or above the horizon never meets the ground.
        if (dir.z >= 0)
            return;
        // dir.z is negative here, so the subtraction moves forward along the ray. With g = 100 and
        // dir.z = -0.5 the point is 200 units along, which is 100 lower.
        const D3DXVECTOR3 ground = eye - dir * (g / dir.z);
        // A linear map from view to pixels: a ground x of 250 in a view from 0 to 1000, over
        // pixels 0 to 200, lands on 50.
        m_vFootprint[i].x = (ground.x - pView->left) / (pView->right - pView->left) * float(pPixels->right - pPixels->left)
                            + float(pPixels->left);
        m_vFootprint[i].y = (ground.y - pView->top) / (pView->bottom - pView->top) * float(pPixels->bottom - pPixels->top)
                            + float(pPixels->top);
    }
    D3DCOLOR color = m_nJudgement == kRedFlag ? kRedFlagColor : kNotJudgedColor;
    // Forces alpha to full and leaves the judgement's tint as it was.
    if (m_bFootprintHighlighted)
        color |= 0xFF000000;
    SCREENVERTEX* v = nullptr;
    if (FAILED(m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", "CSnapshot::RenderSchema()", MB_OK);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        v[i].x = m_vFootprint[i].x;
        v[i].y = m_vFootprint[i].y;
        v[i].color = color;
    }
    m_pSchemaVB->Unlock();
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSchemaVB, 0, sizeof(SCREENVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

// Measures to the footprints' corners only, so a pointer in the middle of a large footprint may
// pick nothing. On equal distances the photo earlier in the list wins.
CSnapshot* CSnapshot::FindNearestFootprint(const D3DXVECTOR2& point)
{
    CSnapshot* pBest = nullptr;
    float best = FLT_MAX;
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot) {
        if (p->m_nJudgement == kCleared)
            continue;
        for (const D3DXVECTOR2& corner : p->m_vFootprint) {
            const D3DXVECTOR2 d = corner - point;
            const float distance = D3DXVec2Length(&d);
            if (distance < best) {
                best = distance;
                pBest = p;
            }
        }
    }
    // With no candidates best is still FLT_MAX, so an empty list gives null too.
    return best < kSchemaPickRadius ? pBest : nullptr;
}

CSnapshot* CSnapshot::HighlightNearestFootprint(const D3DXVECTOR2& point)
{
    // Clearing every mark first keeps at most one footprint highlighted, and none when the pointer
    // is near no corner.
    for (CSnapshot* p = s_pFirst; p; p = p->m_pNextSnapshot)
        p->m_bFootprintHighlighted = false;
    CSnapshot* pNearest = FindNearestFootprint(point);
    if (pNearest)
        pNearest->m_bFootprintHighlighted = true;
    return pNearest;
}
