// Free-standing photo-ops on the scene schema: a 10-pixel symbol each, and
// the pick radius that FindAtMapPoint uses, in world units.
#include "mission/PhotoOp.h"

#include "platform/win/MessageBox.h"
#include "view/SchemaBlend.h"
#include "view/ScreenRecords.h"

namespace {

// Half the symbol's size, in schema pixels.
constexpr int kSymbolHalfSize = 5;

} // namespace

void CPhotoOp::RenderAllSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen)
{
    if (!s_pFirst)
        return;
    // One scope covers the whole list, and it is entered only when there is a photo-op to draw.
    CSchemaBlendScope blend(pDevice);
    for (CPhotoOp* p = s_pFirst; p; p = p->m_pNextPhotoOp)
        p->RenderSchema(pDevice, view, pScreen);
}

void CPhotoOp::RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pScreen)
{
    if (!m_pSchemaVB)
        return;
    // view: left, top, right, bottom of the world rectangle.
    const float fPixelWidth = float(pScreen->right - pScreen->left);
    const float fPixelHeight = float(pScreen->bottom - pScreen->top);
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Linear map from world to screen. With a view from 0 to 200 across 400 pixels starting at 0,
    // x = 50 lands on pixel 100.
    const int px = int(float(pScreen->left) + (m._41 - view[0]) / (view[2] - view[0]) * fPixelWidth);
    const int py = int(float(pScreen->top) + (m._42 - view[1]) / (view[3] - view[1]) * fPixelHeight);
    // World units covered by ten pixels across: 2 * 5 * 200 / 400 = 5 for the same view. It is set
    // before the lock, so the radius follows the view even when the lock fails. The value is
    // shared by all photo-ops.
    s_fSchemaPickRadius = 2 * kSymbolHalfSize * (view[2] - view[0]) / fPixelWidth;
    SCREENVERTEX* v = nullptr;
    if (FAILED(m_pSchemaVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(nullptr, "Failed to lock schema vertex buffer", "CPhotoOp::RenderSchema()", MB_OK | MB_ICONERROR);
        return;
    }
    const int h = kSymbolHalfSize;
    // The corners run round the square in order, which the fan needs to cover it with two
    // triangles.
    const int corners[4][2] = {{px - h, py - h}, {px + h, py - h}, {px + h, py + h}, {px - h, py + h}};
    for (int i = 0; i < 4; ++i) {
        // Other vertex fields keep what the buffer already holds.
        v[i].x = float(corners[i][0]);
        v[i].y = float(corners[i][1]);
    }
    m_pSchemaVB->Unlock();
    pDevice->SetTexture(0, s_pSchemaTexture);
    pDevice->SetFVF(SCREENVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pSchemaVB, 0, sizeof(SCREENVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
