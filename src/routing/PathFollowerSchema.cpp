// Path followers on the scene schema: one tread-textured strip per segment,
// as wide as its street, from the edge of the crossing it leaves to just
// short of the one it reaches. The selected convoy's strips are dark where
// its rear truck has passed and warm ahead; the others' are grey.
#include "routing/PathFollower.h"

#include "platform/win/MessageBox.h"
#include "routing/Street.h"
#include "view/SchemaBlend.h"
#include "view/ScreenRecords.h"

namespace {

// Opaque ARGB colours, written into the vertices rather than set as a material as for the ribbon.
constexpr D3DCOLOR kOtherColor = 0xFF606060;
constexpr D3DCOLOR kTravelledColor = 0xFF404040;
constexpr D3DCOLOR kAheadColor = 0xFFFFD0C0;
// The tread repeats every this many pixels across and down.
constexpr float kTreadPixelsX = 50.0f;
constexpr float kTreadPixelsY = 30.0f;
// A strip stops this share of the next crossing's width before its middle.
constexpr float kEndGap = 0.4f;

// Maps each axis linearly from the view rectangle to the target's area. With a view from 0 to 200
// across 400 pixels starting at 0, x = 50 lands on pixel 100. The view must have a width and a
// height, since both are divisors.
D3DXVECTOR2 ToPixels(const D3DXVECTOR2& p, const float view[4], const RECT* pPixels)
{
    return D3DXVECTOR2(float(pPixels->left) + (p.x - view[0]) / (view[2] - view[0]) * float(pPixels->right - pPixels->left),
                       float(pPixels->top) + (p.y - view[1]) / (view[3] - view[1]) * float(pPixels->bottom - pPixels->top));
}

} // namespace

void CPathFollower::RenderAllSchemas(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels)
{
    if (!s_pFirst)
        return;
    // Lives until the function returns, so one scope covers the strips of all followers; it is not
    // set up when the list is empty.
    CSchemaBlendScope blend(pDevice);
    for (CPathFollower* p = s_pFirst; p; p = p->m_pNextFollower)
        p->RenderSchemaRoute(pDevice, view, pPixels);
}

// Cuts each segment back from its crossings, then picks colours by comparing the rear truck's
// distance with the segment's own range on the route. Without trucks that distance is 0, so a
// selected route is drawn wholly as ahead.
void CPathFollower::RenderSchemaRoute(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels)
{
    if (!m_pSchemaVB)
        return;
    const bool bSelected = this == s_pSelected;
    const float D = GetRearTruckDistance();
    for (const PATHSEGMENT& segment : m_Segments) {
        // RenderSchema reads the street's width, so a segment on no street must not reach it.
        if (!segment.pStreet)
            continue;
        D3DXVECTOR2 p, q;
        segment.GetEndPoints(&p, &q);
        const D3DXVECTOR2 span = q - p;
        const float fSpan = D3DXVec2Length(&span);
        if (!(fSpan > 0))
            continue;
        const D3DXVECTOR2 u = span / fSpan;
        // With crossings 10 wide and 100 between their middles, the strip runs from 5 to 96.
        const D3DXVECTOR2 from = p + u * (segment.pStreet->GetIntersectionWidth(segment.nFrom) / 2);
        const D3DXVECTOR2 to = q - u * (kEndGap * segment.pStreet->GetIntersectionWidth(segment.nTo));
        const float fStart = segment.fDistanceFromStart, fEnd = fStart + segment.fLength;
        if (!bSelected) {
            RenderSchema(pDevice, view, pPixels, segment, from, to, kOtherColor);
        } else if (D <= fStart) {
            RenderSchema(pDevice, view, pPixels, segment, from, to, kAheadColor);
        } else if (D >= fEnd) {
            RenderSchema(pDevice, view, pPixels, segment, from, to, kTravelledColor);
        } else {
            // The truck's share of the full segment is applied to the shortened strip. For a
            // segment starting at 200 and 100 long, D = 225 cuts a quarter of the way from one end
            // of the strip to the other. The division cannot be by zero: this branch needs D
            // strictly between fStart and fEnd.
            const D3DXVECTOR2 cut = from + (to - from) * ((D - fStart) / segment.fLength);
            RenderSchema(pDevice, view, pPixels, segment, from, cut, kTravelledColor);
            RenderSchema(pDevice, view, pPixels, segment, cut, to, kAheadColor);
        }
    }
}

void CPathFollower::RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pPixels,
                                 const PATHSEGMENT& segment, const D3DXVECTOR2& from, const D3DXVECTOR2& to,
                                 D3DCOLOR color)
{
    // One scale, taken from the x axis, serves both length and width, so the view must have the
    // same proportions as the target area.
    const float s = float(pPixels->right - pPixels->left) / (view[2] - view[0]);
    const D3DXVECTOR2 S = ToPixels(from, view, pPixels);
    const D3DXVECTOR2 span = to - from;
    const float fSpan = D3DXVec2Length(&span);
    // A strip of no length gets an arbitrary direction instead of a division by zero; its corners
    // then coincide in pairs and it covers nothing.
    const D3DXVECTOR2 u = fSpan > 0 ? span / fSpan : D3DXVECTOR2(1, 0);
    const float l = fSpan * s, w = segment.pStreet->GetWidth() * s;
    const D3DXVECTOR2 n(-u.y, u.x);
    // The corners go round the outline in order, as the triangle fan below needs.
    const D3DXVECTOR2 corners[4] = {S - n * (w / 2), S + u * l - n * (w / 2), S + u * l + n * (w / 2),
                                    S + n * (w / 2)};
    // The same four vertices serve every strip, so each must be written and drawn before the next
    // one is locked.
    SCREENVERTEX* pVertices = nullptr;
    if (FAILED(m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&pVertices), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", "CPathFollower::RenderSchema()",
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Texture coordinates come from pixel positions, not from the strip: x = 100 gives u = 2. The
    // tread thus keeps its size at any zoom and lines up between the two halves of a cut strip.
    for (int i = 0; i < 4; ++i)
        pVertices[i] = SCREENVERTEX{corners[i].x, corners[i].y, 1.0f, 1.0f, color, corners[i].x / kTreadPixelsX,
                                    corners[i].y / kTreadPixelsY};
    m_pSchemaVB->Unlock();
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSchemaVB, 0, sizeof(SCREENVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
